/*
 * Converts a clip field to and from JSON. Reading gives the clip's name, or null for an empty
 * pointer; writing resolves a text through AudioClip::shared(). One codec, built on the first
 * call, serves all fields.
 */
#include "engine/audio/AudioClipField.h"

namespace mr {

std::shared_ptr<const ValueCodec> audioClipCodec() {
    static const std::shared_ptr<const ValueCodec> codec = [] {
        auto c = std::make_shared<ValueCodec>();
        c->kind = FieldKind::String;
        c->expected = "a clip: \"click\" or \"tone:<hz>:<seconds>[:<volume>]\", or null";
        c->read = [](const void* v) {
            // `v` is the address of the shared_ptr field itself, not of a clip.
            const auto& clip = *static_cast<const std::shared_ptr<const AudioClip>*>(v);
            // A clip from shared() has its text as its name, so what is read here can be written
            // back.
            return clip ? nlohmann::json(clip->name) : nlohmann::json();
        };
        c->write = [](void* v, const nlohmann::json& in, const RefResolver&, FieldError& error) {
            auto& clip = *static_cast<std::shared_ptr<const AudioClip>*>(v);
            if (in.is_null()) {
                clip.reset();
                return true;
            }
            std::string expected;
            if (in.is_string()) {
                // Shared by text: every load of a scene gets the same clips, made on first play.
                if (auto shared = AudioClip::shared(in.get_ref<const std::string&>(), expected)) {
                    clip = std::move(shared);
                    return true;
                }
            }
            // A wrong JSON type and a refused text both end here, with the field left as it was.
            error = reflect_detail::mismatch("a clip: \"click\" or \"tone:<hz 1..20000>:<seconds up to 10>[:<volume 0..1>]\", or null", in);
            return false;
        };
        return std::shared_ptr<const ValueCodec>(std::move(c));
    }();
    return codec;
}

}  // namespace mr
