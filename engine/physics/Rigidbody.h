#pragma once
// A rigid body simulated by the PhysicsWorld at each fixed step. Its shape is made of the
// non-trigger colliders on its object and on descendants that have no body of their own; the
// body's origin is the object's origin. After each step the world writes the body's pose to the
// object's Transform; writing the Transform's world position or rotation yourself teleports the
// body at the next step (velocity kept).
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace mr {

class PhysicsWorld;
namespace physics_detail {
struct BodySlot;
}

class Rigidbody final : public Component {
public:
    static void describe(TypeBuilder<Rigidbody>& t);
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;          // kilograms; values below 1e-7 count as 1e-7
    float drag = 0.0f;          // per second: the velocity loses drag * dt of itself each step
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;   // moved only by MovePosition / MoveRotation and teleports
    bool freezeRotation = false;

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const glm::vec3& w);

    // Force and Acceleration act during the next physics step only; Impulse and VelocityChange
    // change the velocity at once. A kinematic body ignores forces.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // Moves to a pose at the next step. A kinematic body travels there during the step (so it
    // pushes what is in the way); a dynamic one is placed there, keeping its velocity.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // The body's pose; setting it teleports body and Transform at once.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void setRotation(const glm::quat& rotation);

    bool inPhysicsWorld() const { return slot_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<physics_detail::BodySlot> slot_;
    // Held while the body is not in a world, handed to it when it joins.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace mr
