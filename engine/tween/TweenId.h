#pragma once
#include <cstdint>

#include "engine/tween/Ease.h"

namespace mr {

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
    const void* owner = nullptr;
};

// The update callback used when none is given.
struct NoUpdate {
    void operator()() const noexcept {}
};

}  // namespace mr
