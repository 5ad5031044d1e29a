/*
 * Describes the controller as a y-aligned capsule and hands its moves to the physics world, which
 * does the sweep and stores the touched sides in flags_.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ColliderValueCodec.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr {

ShapeDesc CharacterController::shapeFor(const glm::vec3& absScale) const {
    return capsuleShape(radius, height, 1, absScale);
}

// The axis never varies here, so the direction entry is a constant.
ShapeInputs CharacterController::shapeInputs() const { return {radius, height, 0.0f, 0}; }

std::uint8_t CharacterController::Move(const glm::vec3& displacement) {
    if (PhysicsWorld* world = engine().findModule<PhysicsWorld>(); world && inPhysicsWorld()) {
        return world->moveController(*this, displacement);
    }
    // With no world, or while the collider is not in it, the move is applied unswept. The flags
    // are cleared so that isGrounded() does not repeat an earlier result.
    transform().Translate(displacement);
    flags_ = CollisionNone;
    return flags_;
}

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    t.field("center", &CharacterController::center)
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth);
}

}  // namespace mr
