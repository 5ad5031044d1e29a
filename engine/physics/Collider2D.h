#pragma once
// A flat collider for user-interface space. It reports, every fixed step, each other 2D collider
// it overlaps through OnTriggerStay2D, when at least one of the two is a trigger (see Physics2D).
//
// Placement: on an object with a RectTransform the collider lives in canvas pixels (y down): its
// centre is the rect's centre plus `offset`, both scaled like the rect. Otherwise it lives in the
// world's x-y plane: its centre is the object's transform of `offset`, it turns with the object
// about z and scales with the object's lossy scale.
#include "engine/core/Component.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>

namespace mr {

class Physics2D;
namespace physics_detail {
struct Collider2DSlot;
}

// A box in the 2D world: centre, half extents, turn about z in radians.
struct PlanarBox {
    glm::vec2 centre{0.0f};
    glm::vec2 half{0.5f};
    float angle = 0.0f;
    bool operator==(const PlanarBox&) const = default;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger = false;
    glm::vec2 offset{0.0f};

    // Rank in the stable contact order: the first time the collider was enabled.
    std::uint64_t physicsOrder() const { return order_; }
    bool inPhysicsWorld() const { return slot_ != nullptr; }

    // The collider's box now; `size` components that are 0 or less take the rect's extent (or 1
    // without a rect).
    PlanarBox placeBox(const glm::vec2& size) const;
    virtual PlanarBox planarBox() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D();

private:
    friend class Physics2D;

    Physics2D* world_ = nullptr;
    std::unique_ptr<physics_detail::Collider2DSlot> slot_;
    std::uint64_t order_ = 0;
};

}  // namespace mr
