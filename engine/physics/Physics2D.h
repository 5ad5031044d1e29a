#pragma once
// 2D trigger contacts on Box2D, for colliders in user-interface space. Steps once per fixed step
// (after the 3D physics).
//
// Each step the colliders are placed from their objects (Collider2D), Box2D finds the overlapping
// pairs, and for every pair in which at least one collider is a trigger and the two belong to
// different objects and bodies, OnTriggerStay2D runs on both sides: first the receivers of the
// collider ranked lower by physicsOrder() (the first time each was enabled) with the other, then
// those of the other. Pairs go in ascending order of (lower rank, higher rank), so each collider
// hears its contacts in the order its partners were first enabled, and the contact it hears last
// in a step is the one with the latest-enabled partner. Receivers are the active and enabled
// components of the collider's object and of its Rigidbody2D's object, if that is another one.
// A collider disabled, deactivated or destroyed (also pending) stops taking part at once.
#include "engine/core/EngineModule.h"

#include <cstddef>
#include <memory>

namespace mr {

class Collider2D;
class Engine;
namespace physics_detail {
struct Collider2DSlot;
struct World2D;
}  // namespace physics_detail

class Physics2D final : public EngineModule {
public:
    std::string_view name() const override { return "physics 2D"; }
    explicit Physics2D(Engine& engine);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    std::size_t colliderCount() const;
    std::size_t contactCount() const;  // reported pairs of the last step

    void fixedStep(float dt) override;
    void componentDestroyed(Component& component) override;

    // Plumbing for the colliders.
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);

private:
    // `bodyKnown`: nothing that decides which body the collider belongs to has changed since it
    // was last placed (no component or object came, went, moved or was enabled or disabled).
    void place(physics_detail::Collider2DSlot& slot, bool bodyKnown = false);

    std::unique_ptr<physics_detail::World2D> state_;
};

}  // namespace mr
