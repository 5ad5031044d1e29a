#pragma once
// The 3D physics of an Engine, on Bullet. Steps once per fixed step (0.02 s of scaled time, after
// every FixedUpdate), so nothing moves while the time scale is 0.
//
// Each step: bodies pick up Transform teleports and parameter changes; colliders pick up their
// body, scale, shape and pose; the world steps exactly the fixed step; bodies write their poses
// back to their Transforms; then trigger overlaps are found and dispatched.
//
// Triggers. A pair of colliders overlaps when their shapes interpenetrate, at least one of them
// is a trigger, at least one moves (belongs to a Rigidbody or is a CharacterController), and they
// belong to different bodies and objects. Each step the world compares the overlapping pairs
// with those of the step before and calls, in this order:
//   1. OnTriggerExit for every pair that ended;
//   2. for every current pair: OnTriggerEnter if it began this step, then OnTriggerStay (so the
//      first step of an overlap gets both, and every overlapping step gets a stay).
// Pairs go in a stable order: by the lower physicsOrder() of the two colliders, then the higher;
// so each collider sees its partners in the order they were first enabled. For a pair (A, B) the
// receivers of A are called first with B, then those of B with A. The receivers of a collider are
// the active and enabled components of its object and, when the collider belongs to a body on
// another object, of the body's object.
//
// Leaving. A collider stops taking part when its object is deactivated, it is disabled or it is
// destroyed (a destroy that is still pending counts from the next step). Its overlaps end at
// that moment: OnTriggerExit goes at once to the receivers that are still active and enabled,
// on both sides, with the leaving collider still valid as the argument. So every enter is
// matched by exactly one exit, and a destroyed collider is never passed to anyone afterwards.
#include "engine/core/EngineModule.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>

class btCollisionShape;

namespace mr {

class CharacterController;
class Collider;
class Engine;
class GameObject;
class Rigidbody;
namespace physics_detail {
struct BodySlot;
struct ColliderSlot;
struct WorldState;
}  // namespace physics_detail

class PhysicsWorld final : public EngineModule, private TransformWatcher {
public:
    std::string_view name() const override { return "physics"; }
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // The first non-trigger collider hit by a ray, within maxDistance, as of the last step.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit) const;

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    std::size_t overlapCount() const;  // trigger pairs found by the last step

    void fixedStep(float dt) override;
    void componentDestroyed(Component& component) override;

    // Plumbing for the components.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void teleportBody(Rigidbody& body);  // from its Transform, now
    void forgetCollider(Collider& collider);  // leaves without callbacks (teardown)
    void colliderChanged(Collider& collider);  // one of its values was assigned
    std::uint8_t moveController(CharacterController& controller, const glm::vec3& displacement);

private:
    void transformChanged(Transform& transform) override;  // of a static collider's object
    void watchIfStatic(physics_detail::ColliderSlot& slot);
    void unwatchUnlessStatic(Transform& transform);

    void dropLeavers();
    void syncBodies(float dt);
    void syncColliders();
    void syncCollider(physics_detail::ColliderSlot& slot, bool force);
    void finishBodies();
    void finishBody(physics_detail::BodySlot& slot);
    void writeBack();
    void findOverlaps();
    void dispatchTriggers();
    bool mayHear(Collider& c, const GameObject* bodyObject, unsigned hook);
    void attach(physics_detail::ColliderSlot& slot, Rigidbody* body);
    void detach(physics_detail::ColliderSlot& slot);
    void rebuildShape(physics_detail::ColliderSlot& slot, const ShapeDesc& desc);
    void refreshProbe(physics_detail::ColliderSlot& slot);
    void addSolid(physics_detail::ColliderSlot& slot);
    void placeStaticProbe(physics_detail::ColliderSlot& slot);
    void useBodyShape(physics_detail::BodySlot& slot, btCollisionShape* shape);

    Engine& engine_;
    std::unique_ptr<physics_detail::WorldState> state_;
};

}  // namespace mr
