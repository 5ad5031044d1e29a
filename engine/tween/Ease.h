#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress (0 at t = 0, 1 at t = 1).
// Inline because the store evaluates one per running tween per frame.
#include <cstdint>

namespace mr {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,     // slow start
    OutQuad,    // fast start, slow end: the default of every tween
    InOutQuad,  // slow start and end
};

inline float applyEase(Ease ease, float t) noexcept {
    // The default first: nearly every tween uses it, and this keeps it on the straight path.
    if (ease == Ease::OutQuad) [[likely]] {
        return t * (2.0f - t);
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = 1.0f - t;
            return 1.0f - 2.0f * u * u;
        }
    }
    return t;
}

}  // namespace mr
