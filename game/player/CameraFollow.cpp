#include "game/player/CameraFollow.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace mr::game {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}

void CameraFollow::describe(TypeBuilder<CameraFollow>& t) {
    t.field("target", &CameraFollow::target)
        .field("distance", &CameraFollow::distance)
        .field("height", &CameraFollow::height)
        .field("damping", &CameraFollow::damping)
        .field("rotationDamping", &CameraFollow::rotationDamping)
        .field("lookAhead", &CameraFollow::lookAhead);
}

glm::vec3 CameraFollow::wantedPosition(const glm::vec3& position, const glm::vec3& forward) const {
    return position - forward * distance + kUp * height;
}

glm::quat CameraFollow::lookRotation(const glm::vec3& from, const glm::vec3& to, const glm::quat& fallback) {
    const glm::vec3 direction = to - from;
    const float length = glm::length(direction);
    if (!(length > 1e-6f)) return fallback;
    const glm::vec3 forward = direction / length;
    if (std::abs(glm::dot(forward, kUp)) > 0.9999f) return fallback;
    // Axes: +X right, +Y up, +Z forward, so the look rotation is the left-handed one.
    return glm::quatLookAtLH(forward, kUp);
}

void CameraFollow::LateUpdate() {
    GameObject* followed = target.get();
    if (!followed) return;
    const float dt = engine().time().deltaTime();
    Transform& self = transform();
    const glm::vec3 targetPosition = followed->transform().position();
    const glm::vec3 forward = followed->transform().forward();
    const glm::vec3 wanted = wantedPosition(targetPosition, forward);
    const glm::quat current = self.rotation();
    const glm::quat wantedRotation = lookRotation(wanted, targetPosition + forward * lookAhead, current);

    const float t = std::clamp(dt * damping, 0.0f, 1.0f);
    const glm::vec3 position = self.position();
    self.setPosition(position + (wanted - position) * t);
    const float r = std::clamp(dt * rotationDamping, 0.0f, 1.0f);
    self.setRotation(glm::slerp(current, wantedRotation, r));
}

}  // namespace mr::game
