#pragma once
// Follows a target from behind and above, easing position and rotation toward where the camera
// should be. Runs after every other per-frame update, so it sees the target's final pose.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace mr::game {

class CameraFollow : public Behaviour {
public:
    static void describe(TypeBuilder<CameraFollow>& t);

    WeakRef<GameObject> target;
    float distance = 5.0f;          // behind the target, along its forward direction
    float height = 2.0f;            // above the target, along world up
    float damping = 5.0f;           // position easing rate, per second
    float rotationDamping = 10.0f;  // rotation easing rate, per second
    // How far ahead of the target, along its forward direction, the camera looks (0: at the
    // target itself). Looking ahead shows the road coming, not the ground under the racer.
    float lookAhead = 0.0f;

    void LateUpdate() override;

    // Where the camera wants to be for a target at `position` facing `forward`.
    glm::vec3 wantedPosition(const glm::vec3& position, const glm::vec3& forward) const;
    // The rotation looking from `from` toward `to` with world up (the current one if they meet
    // or the view would be straight up or down).
    static glm::quat lookRotation(const glm::vec3& from, const glm::vec3& to, const glm::quat& fallback);
};

}  // namespace mr::game
