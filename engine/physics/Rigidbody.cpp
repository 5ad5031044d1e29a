/*
 * Keeps a body's motion in one of two places. While slot_ exists, velocity and pose are read from
 * the Bullet body in it; otherwise they come from the held velocities and the Transform. Enabling
 * joins the world, and disabling or destruction leaves it. MovePosition and MoveRotation only
 * leave a request in the slot for the next step, while the pose setters act at once.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Slots.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr {

using physics_detail::toBt;
using physics_detail::toGlm;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody::OnEnable() {
    // Without a PhysicsWorld module the body never joins, and the accessors go on working on the
    // held values and the Transform.
    if (auto* world = engine().findModule<PhysicsWorld>()) world->addBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->removeBody(*this);
}

glm::vec3 Rigidbody::velocity() const { return slot_ ? toGlm(slot_->body->getLinearVelocity()) : velocity_; }

// On a kinematic body in the world the value is dropped, not held for later.
void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!slot_) {
        velocity_ = v;
    } else if (!slot_->kinematic) {
        slot_->body->setLinearVelocity(toBt(v));
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return slot_ ? toGlm(slot_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (!slot_) {
        angularVelocity_ = w;
    } else if (!slot_->kinematic && !slot_->freezeRotation) {
        slot_->body->setAngularVelocity(toBt(w));
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Outside a world the force is lost: nothing stores it until the body joins.
    if (!slot_ || slot_->kinematic) return;
    btRigidBody& b = *slot_->body;
    switch (mode) {
    // Bullet keeps applied forces until the end of its next step, then clears them.
    case ForceMode::Force: b.applyCentralForce(toBt(force)); break;
    // Multiplying by the mass cancels Bullet's division by it: an acceleration of 3 on a mass of 2
    // becomes a force of 6.
    case ForceMode::Acceleration: b.applyCentralForce(toBt(force * slot_->mass)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + toBt(force)); break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (slot_) {
        // A second call before the step replaces the first.
        slot_->movePosition = position;
    } else {
        transform().setPosition(position);
    }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (slot_) {
        slot_->moveRotation = glm::normalize(rotation);
    } else {
        transform().setRotation(rotation);
    }
}

glm::vec3 Rigidbody::position() const {
    return slot_ ? toGlm(slot_->body->getWorldTransform().getOrigin()) : transform().position();
}

void Rigidbody::setPosition(const glm::vec3& position) {
    // The Transform must be written first, because teleportBody takes the pose from it.
    transform().setPosition(position);
    if (world_) world_->teleportBody(*this);
}

glm::quat Rigidbody::rotation() const {
    return slot_ ? glm::normalize(toGlm(slot_->body->getWorldTransform().getRotation())) : transform().rotation();
}

void Rigidbody::setRotation(const glm::quat& rotation) {
    transform().setRotation(rotation);
    if (world_) world_->teleportBody(*this);
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotation", &Rigidbody::freezeRotation);
}

}  // namespace mr
