#include "engine/tween/ShortestRotation.h"

#include <cmath>

namespace mr {

glm::quat shortestRotation(const glm::quat& from, const glm::quat& to, float t) {
    glm::quat end = to;
    float cosAngle = glm::dot(from, to);
    if (cosAngle < 0.0f) {
        end = -to;
        cosAngle = -cosAngle;
    }
    // Nearly equal rotations: sin(angle) tends to 0, so the slerp weights would divide by ~0.
    // A normalised linear blend is exact enough there.
    constexpr float kNearlyParallel = 0.9995f;
    if (cosAngle > kNearlyParallel) {
        return glm::normalize(from * (1.0f - t) + end * t);
    }
    const float angle = std::acos(cosAngle);
    const float sinAngle = std::sin(angle);
    const float wFrom = std::sin((1.0f - t) * angle) / sinAngle;
    const float wTo = std::sin(t * angle) / sinAngle;
    return from * wFrom + end * wTo;
}

}  // namespace mr
