#pragma once
// What the world keeps for each collider and body it simulates.
#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace mr {
class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
}  // namespace mr

namespace mr::physics_detail {

struct ColliderSlot {
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;  // when the collider is one
    std::unique_ptr<btCollisionShape> shape;
    ShapeDesc desc{};
    // The collider's own copy in the trigger world (user pointer: this slot).
    btCollisionObject probe;
    bool probeInWorld = false;
    // In the dynamics world: a static object, or the controller's kinematic one (user pointer:
    // this slot). Body-attached colliders are children of the body's compound instead.
    std::unique_ptr<btCollisionObject> solid;
    Rigidbody* body = nullptr;  // the body it moves with
    bool inCompound = false;
    bool trigger = false;  // isTrigger as last attached
    bool attached = false;
    std::uintptr_t chainKey = 0;  // identifies the chain of ancestors it was attached under
    // Pose of the shape (centre included): in the world when static, relative to the body else.
    glm::vec3 posePos{0.0f};
    glm::quat poseRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool poseValid = false;
    // A static collider's own values and the local poses of its object and ancestors at its last
    // full sync: while none of them changes, neither does its world pose, scale or body, and the
    // step skips the transform arithmetic (most of a level's colliders never move).
    struct Link {
        const GameObject* object = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    static constexpr int kMaxChain = 8;
    std::array<Link, kMaxChain> chain{};
    int chainLength = 0;  // 0: nothing cached
    glm::vec3 cachedCenter{0.0f};
    glm::vec3 cachedAbsScale{1.0f};

    const void* mover() const {
        return body ? static_cast<const void*>(body) : static_cast<const void*>(controller);
    }
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    btCompoundShape compound{false, 0};
    std::unique_ptr<btRigidBody> body;
    // Parameters as last applied.
    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    bool freezeRotation = false;
    bool paramsDirty = true;  // needs leaving and re-joining the world (groups follow the kind)
    bool shapeDirty = true;   // the compound changed: mass properties and bounds
    bool inWorld = false;
    // The Transform's world pose as the world last wrote or read it: a difference is a teleport.
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
};

}  // namespace mr::physics_detail
