#pragma once
// A collision shape on an object. With a Rigidbody on the object or on an ancestor it moves with
// that body; without one it is static (track geometry). A trigger collider blocks nothing: it
// reports overlaps with other colliders through OnTriggerEnter, OnTriggerStay (every fixed step)
// and OnTriggerExit, on the components of both objects (see PhysicsWorld for the exact rules).
// Shapes follow the object's lossy scale.
#include "engine/core/Component.h"
#include "engine/physics/ColliderValue.h"
#include "engine/physics/PhysicsTypes.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace mr {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderSlot;
}

class Collider : public Component {
public:
    ~Collider() override;

    ColliderValue<bool> isTrigger{*this, false};
    ColliderValue<glm::vec3> center{*this, glm::vec3(0.0f)};  // offset of the shape in the object's local frame

    // The body this collider moves with; null when static or not in a physics world.
    Rigidbody* attachedRigidbody() const;
    // Rank in the world's stable orders: colliders rank by the first time they were enabled.
    std::uint64_t physicsOrder() const { return order_; }
    bool inPhysicsWorld() const { return slot_ != nullptr; }

    // The primitive for an object whose lossy scale has these absolute values.
    virtual ShapeDesc shapeFor(const glm::vec3& absScale) const = 0;
    virtual ShapeInputs shapeInputs() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();

private:
    friend class PhysicsWorld;
    friend void colliderValueChanged(Collider& owner);

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<physics_detail::ColliderSlot> slot_;
    std::uint64_t order_ = 0;
};

}  // namespace mr
