#pragma once
// An upright capsule moved by Move(displacement): it sweeps through the world, stops at
// non-trigger colliders (static geometry, bodies, other controllers) and slides along them.
// Bodies bump into it as into a moving wall; it is never pushed. For triggers it counts as a
// moving collider, like a body.
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <cstdint>

namespace mr {

class CharacterController final : public Collider {
public:
    static void describe(TypeBuilder<CharacterController>& t);

    float radius = 0.5f;
    float height = 2.0f;       // full height including the caps
    float slopeLimit = 45.0f;  // degrees: steeper contacts count as sides, not ground
    float skinWidth = 0.02f;   // gap kept to what it touches; contacts within it still count

    // Moves by `displacement` (world units) and returns what it touched (CollisionFlags bits).
    // Without a physics world it moves freely.
    std::uint8_t Move(const glm::vec3& displacement);
    // Touched ground during the last Move.
    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    std::uint8_t collisionFlags() const { return flags_; }

    ShapeDesc shapeFor(const glm::vec3& absScale) const override;
    ShapeInputs shapeInputs() const override;

private:
    friend class PhysicsWorld;
    std::uint8_t flags_ = CollisionNone;
};

}  // namespace mr
