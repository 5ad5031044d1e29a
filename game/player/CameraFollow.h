#pragma once
// Follows a target from behind and above, easing position and rotation toward where the camera
// should be. Runs after every other per-frame update, so it sees the target's final pose.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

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

private:
    // The same, or nothing where lookRotation falls back.
    static std::optional<glm::quat> lookRotationOf(const glm::vec3& from, const glm::vec3& to);
    // The same for a view along `direction` (to less from).
    static std::optional<glm::quat> lookRotationAlong(const glm::vec3& direction);

    // Where the camera wants to be and how it wants to look, for the target's pose and the
    // fields as they were when it was worked out. Frames without a physics step leave the
    // target where it was: then it holds, and only the easing runs.
    struct Wanted {
        const GameObject* target = nullptr;           // only compared
        std::uint64_t structure = ~std::uint64_t{0};  // the engine's structure count then
        std::uint64_t targetChanges = 0;              // the target transform's change count then
        float distance = 0.0f;
        float height = 0.0f;
        float lookAhead = 0.0f;
        glm::vec3 position{0.0f};
        std::optional<glm::quat> rotation;  // nothing: the current rotation, worked out each frame
        glm::vec3 direction{0.0f};          // what `rotation` was worked out for
        bool directionSet = false;
    };
    Wanted wanted_;
};

}  // namespace mr::game
