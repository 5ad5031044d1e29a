/*
 * Each LateUpdate moves the camera a fraction of the way toward a wanted pose behind and above the
 * target. That pose is kept in wanted_ and worked out again only when the target, its transform or
 * a field it depends on has changed; the easing runs every frame, since the camera may still be
 * catching up with a target at rest. Without a target the camera stays where it is.
 */
#include "game/player/CameraFollow.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace mr::game {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Stricter than comparing with ==: 0 and -0 count as different, which costs one extra calculation
// and never reuses a rotation for another direction.
bool sameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0; }
}  // namespace

void CameraFollow::describe(TypeBuilder<CameraFollow>& t) {
    t.field("target", &CameraFollow::target)
        .field("distance", &CameraFollow::distance)
        .field("height", &CameraFollow::height)
        .field("damping", &CameraFollow::damping)
        .field("rotationDamping", &CameraFollow::rotationDamping)
        .field("lookAhead", &CameraFollow::lookAhead);
}

glm::vec3 CameraFollow::wantedPosition(const glm::vec3& position, const glm::vec3& forward) const {
    // With the default distance 5 and height 2, a target at the origin facing +Z gives (0, 2, -5).
    return position - forward * distance + kUp * height;
}

std::optional<glm::quat> CameraFollow::lookRotationOf(const glm::vec3& from, const glm::vec3& to) { return lookRotationAlong(to - from); }

std::optional<glm::quat> CameraFollow::lookRotationAlong(const glm::vec3& direction) {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length is turned away too, before the
    // division.
    if (!(length > 1e-6f)) return std::nullopt;
    const glm::vec3 forward = direction / length;
    // Within about 0.8 degrees of straight up or down, world up no longer fixes the camera's roll,
    // so no rotation is given.
    if (std::abs(glm::dot(forward, kUp)) > 0.9999f) return std::nullopt;
    // Axes: +X right, +Y up, +Z forward, so the look rotation is the left-handed one.
    return glm::quatLookAtLH(forward, kUp);
}

glm::quat CameraFollow::lookRotation(const glm::vec3& from, const glm::vec3& to, const glm::quat& fallback) {
    return lookRotationOf(from, to).value_or(fallback);
}

void CameraFollow::LateUpdate() {
    GameObject* followed = target.get();
    if (!followed) return;
    const float dt = engine().time().deltaTime();
    Transform& self = transform();
    const Transform& followedPose = followed->transform();
    const std::uint64_t structure = engine().structureCount();
    // Bit for bit what the fields hold: a changed field always counts as a change.
    const auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    // This is the key of the kept pose. A new field that affects the wanted position or direction
    // must be compared here and stored below, or changing it would have no effect until the target
    // moves. The damping fields are absent because they act only on the easing.
    if (wanted_.target != followed || wanted_.structure != structure || wanted_.targetChanges != followedPose.changeCount() ||
        !same(wanted_.distance, distance) || !same(wanted_.height, height) || !same(wanted_.lookAhead, lookAhead)) {
        const glm::vec3 targetPosition = followedPose.position();
        const glm::vec3 forward = followedPose.forward();
        wanted_.position = wantedPosition(targetPosition, forward);
        // The look rotation follows from the direction alone. A target that moves on without
        // turning mostly gives the same direction to the bit: then the rotation is the one that
        // was worked out for it.
        const glm::vec3 direction = (targetPosition + forward * lookAhead) - wanted_.position;
        if (!wanted_.directionSet || !sameBits(direction, wanted_.direction)) {
            wanted_.rotation = lookRotationAlong(direction);
            wanted_.direction = direction;
            wanted_.directionSet = true;
        }
        wanted_.target = followed;
        wanted_.structure = structure;
        wanted_.targetChanges = followedPose.changeCount();
        wanted_.distance = distance;
        wanted_.height = height;
        wanted_.lookAhead = lookAhead;
    }
    const glm::vec3 wanted = wanted_.position;
    const glm::quat current = self.rotation();
    // With no usable direction the wanted rotation is the current one, so the easing below leaves
    // it unchanged.
    const glm::quat wantedRotation = wanted_.rotation.value_or(current);

    // At damping 5, a 0.02 s frame covers a tenth of the gap. The clamp makes frames of 0.2 s or
    // longer land on the wanted position instead of overshooting it.
    const float t = std::clamp(dt * damping, 0.0f, 1.0f);
    const glm::vec3 position = self.position();
    self.setPosition(position + (wanted - position) * t);
    const float r = std::clamp(dt * rotationDamping, 0.0f, 1.0f);
    self.setRotation(glm::slerp(current, wantedRotation, r));
}

}  // namespace mr::game
