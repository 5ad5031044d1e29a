#pragma once
// What the world keeps for each collider and body it simulates.
#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace mr {
class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace mr

namespace mr::physics_detail {

struct ColliderSlot {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's object's
    CharacterController* controller = nullptr;  // when the collider is one
    std::unique_ptr<btCollisionShape> shape;
    ShapeDesc desc{};
    // The collider's shape where trigger overlaps are looked for (user pointer: this slot), and
    // a number given anew each time its shape is set or it is attached: Bullet's algorithms take
    // a pair in the order of these numbers, as its pair cache did.
    btCollisionObject probe;
    std::uint64_t probeId = 0;
    std::uint64_t joined = 0;  // the world's count of colliders when this one joined
    // In the dynamics world: a static object, or the controller's kinematic one (user pointer:
    // this slot). Body-attached colliders are children of the body's compound instead.
    std::unique_ptr<btCollisionObject> solid;
    Rigidbody* body = nullptr;  // the body it moves with
    bool inCompound = false;
    bool trigger = false;  // isTrigger as last attached
    bool attached = false;
    // Pose of the shape (centre included): in the world when static, relative to the body else.
    glm::vec3 posePos{0.0f};
    glm::quat poseRot{1.0f, 0.0f, 0.0f, 0.0f};
    btTransform poseX = btTransform::getIdentity();  // the same pose, as Bullet takes it
    bool poseValid = false;
    // The object's Transform counts as of the last full sync: while its change count and the
    // collider's own values stand still, a static collider's world pose, scale and body do too,
    // and the step skips it (most of a level's colliders never move).
    std::uint64_t seenChange = 0;
    std::uint64_t seenLineage = 0;
    bool valuesChanged = true;  // one of the collider's values was assigned since its last full sync
    glm::vec3 cachedCenter{0.0f};
    glm::vec3 cachedAbsScale{1.0f};
    ShapeInputs cachedInputs{};

    // The trigger hooks (TriggerHook bits) the components of its object and of its body's object
    // have, as of the engine's structure count `hooksSeen`: an object none of whose components
    // has a hook is not walked for it.
    unsigned ownHooks = 0;
    unsigned bodyHooks = 0;
    const GameObject* hooksBody = nullptr;
    std::uint64_t hooksSeen = ~std::uint64_t{0};

    // Static, placed, and synced at least once in full: only a change can make it move.
    bool restingStatic() const { return !body && !controller && attached && poseValid; }

    const void* mover() const {
        return body ? static_cast<const void*>(body) : static_cast<const void*>(controller);
    }
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    // Holds the body's solid colliders. A body of a single collider that sits at the body's own
    // origin collides through that collider's shape directly (see bodyShapeOf), which spares
    // Bullet a compound pass and the child arrays it allocates for every new pair.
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
    // The basis the last write-back turned into a rotation, and that rotation: a body that did
    // not turn (its rotation frozen) is not converted again.
    btMatrix3x3 seenBasis;
    glm::quat seenRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool basisSeen = false;
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
};

}  // namespace mr::physics_detail
