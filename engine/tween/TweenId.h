#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/tween/Ease.h"

namespace mr {

class Component;

// Tells the engine that `owner` holds tweens, so that its destruction reaches the tween module,
// which hears only of such components (engine/modules/TweenModule.cpp).
void noteTweenOwner(const Component& owner) noexcept;

// The key TweenStore::killOwner stops tweens by. A component given as owner is noted as it is
// given: the engine then tells the tween module of its destruction, and of no other component's.
class TweenOwner {
public:
    TweenOwner() = default;
    TweenOwner(std::nullptr_t) noexcept {}
    TweenOwner(const void* key) noexcept : key_(key) {}
    template <class C, std::enable_if_t<std::is_base_of_v<Component, C>, int> = 0>
    TweenOwner(C* component) noexcept : key_(component) {
        if (component) noteTweenOwner(*component);
    }
    operator const void*() const noexcept { return key_; }

private:
    const void* key_ = nullptr;
};

// Names one tween. Ids are never reused: a slot's generation changes when its tween ends, so an
// id kept after its tween completed or was killed is simply no longer active.
struct TweenId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 is never issued: a default TweenId names no tween

    bool valid() const noexcept { return generation != 0; }
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

struct TweenOptions {
    Ease ease = Ease::OutQuad;
    // Key for TweenStore::killOwner: the object whose lifetime bounds what the setter writes,
    // normally the component it writes to. nullptr: the tween belongs to nobody.
    TweenOwner owner;
};

// The update callback used when none is given.
struct NoUpdate {
    void operator()() const noexcept {}
};

}  // namespace mr
