/*
 * Ties a collider to the physics world: enabling hands it over, while disabling, destruction and
 * value changes are reported only when world_ is set. Values assigned before that are simply
 * stored.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Slots.h"

namespace mr {

void colliderValueChanged(Collider& owner) {
    if (owner.world_) owner.world_->colliderChanged(owner);
}

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->forgetCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return slot_ ? slot_->body : nullptr; }

void Collider::OnEnable() {
    if (auto* world = engine().findModule<PhysicsWorld>()) world->addCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->removeCollider(*this);
}

}  // namespace mr
