#pragma once
// A reflected field holding a generated audio clip, written in scene data as the clip's text
// (see AudioClip::fromText), e.g. "click" or "tone:880:0.2". Use in describe():
//   t.field(audioClipField("click", &soundManager::click));
#include "engine/audio/AudioClip.h"
#include "engine/reflect/TypeRegistry.h"

#include <memory>
#include <string>

namespace mr {

std::shared_ptr<const ValueCodec> audioClipCodec();

template <class T, class C>
    requires std::is_base_of_v<C, T>
FieldInfo audioClipField(std::string name, std::shared_ptr<const AudioClip> C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.codec = audioClipCodec();
    f.kind = f.codec->kind;
    f.locate = [member](void* owner) -> void* {
        C& object = *TypeBuilder<T>::ownerOf(owner);
        return &(object.*member);
    };
    return f;
}

// The usual case: the member belongs to the described type itself.
template <class T>
FieldInfo audioClipField(std::string name, std::shared_ptr<const AudioClip> T::*member) {
    return audioClipField<T, T>(std::move(name), member);
}

}  // namespace mr
