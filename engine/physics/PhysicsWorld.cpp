#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Delivery.h"
#include "engine/physics/detail/WorldState.h"

#include <glm/geometric.hpp>

#include <LinearMath/btQuickprof.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <type_traits>

namespace mr {

using physics_detail::BodySlot;
using physics_detail::ColliderSlot;
using physics_detail::toBt;
using physics_detail::toGlm;
using physics_detail::WorldState;

namespace physics_detail {

namespace {

template <class T>
bool sameBits(const T& x, const T& y) {
    // Only for types of 4-byte fields with no padding between them.
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0);
    return std::memcmp(&x, &y, sizeof(T)) == 0;
}

void noProfileZoneEnter(const char*) {}
void noProfileZoneLeave() {}

// Bullet's built-in profiler times every stage of every step into a process-wide tree that
// nothing here reads; its hooks are process-wide too, so they are set once.
void switchOffBulletProfiler() {
    static std::once_flag once;
    std::call_once(once, [] {
        btSetCustomEnterProfileZoneFunc(&noProfileZoneEnter);
        btSetCustomLeaveProfileZoneFunc(&noProfileZoneLeave);
    });
}
}  // namespace

WorldState::WorldState() {
    switchOffBulletProfiler();
    sphereBox.registerWith(dispatcher);
    sphereBox.registerWith(triggerDispatcher);
    dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Bounds are refreshed for what is awake only; static objects sleep (PhysicsSync).
    dynamics.setForceUpdateAllAabbs(false);
}

}  // namespace physics_detail

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), state_(std::make_unique<WorldState>()) { hearOnlyOfHeld(); }

PhysicsWorld::~PhysicsWorld() {
    // The engine destroys objects before modules, so normally nothing is left here.
    while (!state_->colliders.empty()) forgetCollider(*state_->colliders.back());
    while (!state_->bodies.empty()) removeBody(*state_->bodies.back());
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(state_->dynamics.getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    state_->dynamics.setGravity(toBt(g));
}

std::size_t PhysicsWorld::colliderCount() const { return state_->colliders.size(); }
std::size_t PhysicsWorld::bodyCount() const { return state_->bodies.size(); }
std::size_t PhysicsWorld::overlapCount() const { return state_->pairs.current().size(); }

void PhysicsWorld::fixedStep(float dt) {
    dropLeavers();
    syncBodies(dt);
    syncColliders();
    finishBodies();
    // One step of exactly dt: Bullet's own fixed 1/60 s sub-stepping would drop the remainder.
    state_->dynamics.stepSimulation(dt, 0);
    writeBack();
    findOverlaps();
    dispatchTriggers();
}

void PhysicsWorld::syncColliders() {
    WorldState& w = *state_;
    if (w.bodiesChanged) {
        w.staticsDirty = false;
        for (Collider* c : w.colliders) syncCollider(*c->slot_, false);
        w.bodiesChanged = false;
        return;
    }
    if (!w.staticsDirty) {
        // Static colliders tell the world when their transform or one of their values changes:
        // until then only what moves is looked at. By a copy: a mover may become static here.
        w.syncing.assign(w.movers.begin(), w.movers.end());
        for (ColliderSlot* s : w.syncing) syncCollider(*s, false);
        return;
    }
    w.staticsDirty = false;
    for (Collider* c : w.colliders) {
        ColliderSlot& slot = *c->slot_;
        // A static collider is passed over, without a call, when its transform and its own
        // values stand still. Values are compared by their bits: any change is seen, and a NaN
        // that stands still counts as standing still.
        if (slot.restingStatic() && slot.transform->changeCount() == slot.seenChange && c->isTrigger == slot.trigger &&
            physics_detail::sameBits(c->center.get(), slot.cachedCenter) && physics_detail::sameBits(c->shapeInputs(), slot.cachedInputs)) {
            continue;
        }
        syncCollider(slot, false);
    }
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.world_ != this || !c.slot_) return;
    c.slot_->valuesChanged = true;
    if (!c.slot_->mover()) state_->staticsDirty = true;
}

void PhysicsWorld::transformChanged(Transform&) { state_->staticsDirty = true; }

void PhysicsWorld::watchIfStatic(ColliderSlot& slot) {
    Transform& t = slot.collider->transform();
    if (!slot.mover()) {
        t.setWatcher(this);
        state_->staticsDirty = true;
    } else {
        unwatchUnlessStatic(t);
    }
}

void PhysicsWorld::unwatchUnlessStatic(Transform& t) {
    if (t.watcher() != this) return;
    for (Collider* c : state_->colliders) {
        if (&c->transform() == &t && c->slot_ && c->slot_->attached && !c->slot_->mover()) return;
    }
    t.setWatcher(nullptr);
}

void PhysicsWorld::dropLeavers() {
    // Destroys requested during this frame's earlier steps: their hooks come only at the end of
    // the frame, but they stop taking part now.
    WorldState& w = *state_;
    // Nothing can have left while the engine's count of live changes stands still.
    if (engine_.liveChangeCount() == w.seenLiveChanges) return;
    w.seenLiveChanges = engine_.liveChangeCount();
    w.leaving.clear();
    for (Collider* c : w.colliders) {
        if (!c->isActiveAndEnabled()) w.leaving.push_back(c);
    }
    for (Collider* c : w.leaving) removeCollider(*c);
    w.leavingBodies.clear();
    for (Rigidbody* b : w.bodies) {
        if (!b->isActiveAndEnabled()) w.leavingBodies.push_back(b);
    }
    for (Rigidbody* b : w.leavingBodies) removeBody(*b);
}

void PhysicsWorld::componentDestroyed(Component& component) {
    WorldState& w = *state_;
    // Only components this world (or another module) once held come here; while the world is
    // small, looking for one among them costs less than a dynamic_cast (which compares type
    // names).
    constexpr std::size_t kScanLimit = 64;
    if (w.colliders.size() + w.bodies.size() <= kScanLimit) {
        for (Collider* c : w.colliders) {
            if (static_cast<Component*>(c) == &component) {
                removeCollider(*c);
                return;
            }
        }
        for (Rigidbody* b : w.bodies) {
            if (static_cast<Component*>(b) == &component) {
                removeBody(*b);
                return;
            }
        }
        return;
    }
    if (auto* c = dynamic_cast<Collider*>(&component); c && c->world_ == this) removeCollider(*c);
    if (auto* b = dynamic_cast<Rigidbody*>(&component); b && b->world_ == this) removeBody(*b);
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.world_) return;
    WorldState& w = *state_;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->transform = &c.transform();
    slot->controller = dynamic_cast<CharacterController*>(&c);
    slot->probe.setUserPointer(slot.get());
    slot->probe.setActivationState(DISABLE_DEACTIVATION);
    if (c.order_ == 0) c.order_ = w.nextOrder++;
    slot->joined = ++w.joinedCount;
    c.slot_ = std::move(slot);
    c.world_ = this;
    noteHeld(c);
    w.colliders.push_back(&c);
    syncCollider(*c.slot_, true);
}

void PhysicsWorld::forgetCollider(Collider& c) {
    if (c.world_ != this || !c.slot_) return;
    WorldState& w = *state_;
    ColliderSlot& slot = *c.slot_;
    detach(slot);
    w.finder.staticsChanged();
    w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), &c), w.colliders.end());
    c.slot_.reset();
    c.world_ = nullptr;
    unwatchUnlessStatic(c.transform());
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this || !c.slot_) return;
    WorldState& w = *state_;
    GameObject* leavingBody = physics_detail::bodyObjectOf(c);
    std::vector<TriggerPairs::Pair> ended;  // empty, and so free, unless it overlapped something
    w.pairs.removeAll(c, ended);
    forgetCollider(c);
    for (const TriggerPairs::Pair& p : ended) {
        GameObject* extraA = p.a == &c ? leavingBody : physics_detail::bodyObjectOf(*p.a);
        GameObject* extraB = p.b == &c ? leavingBody : physics_detail::bodyObjectOf(*p.b);
        physics_detail::deliver(TriggerPairs::Kind::Exit, *p.a, extraA, *p.b, extraB);
    }
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.world_) return;
    WorldState& w = *state_;
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &rb;
    const Transform& t = rb.transform();
    slot->lastPos = t.position();
    slot->lastRot = t.rotation();
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, 1e-7f), nullptr, &slot->compound);
    slot->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *slot->body;
    body.setUserPointer(&rb);
    body.setCenterOfMassTransform(toBt(slot->lastPos, slot->lastRot));
    // Bodies never sleep: game code sets velocities every step and expects them to act.
    body.setActivationState(DISABLE_DEACTIVATION);
    rb.slot_ = std::move(slot);
    rb.world_ = this;
    noteHeld(rb);
    w.bodies.push_back(&rb);
    w.bodiesChanged = true;
    BodySlot& s = *rb.slot_;
    s.kinematic = rb.isKinematic;
    s.gravity = rb.useGravity;
    s.freezeRotation = rb.freezeRotation;
    s.mass = std::max(rb.mass, 1e-7f);
    finishBody(s);
    if (!s.kinematic) {
        body.setLinearVelocity(toBt(rb.velocity_));
        body.setAngularVelocity(toBt(rb.freezeRotation ? glm::vec3(0.0f) : rb.angularVelocity_));
    }
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (rb.world_ != this || !rb.slot_) return;
    WorldState& w = *state_;
    // Its colliders stay where they are, static until the next step finds them another body.
    for (Collider* c : w.colliders) {
        ColliderSlot& slot = *c->slot_;
        if (slot.body != &rb) continue;
        detach(slot);
        attach(slot, nullptr);
    }
    if (rb.slot_->inWorld) w.dynamics.removeRigidBody(rb.slot_->body.get());
    w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), &rb), w.bodies.end());
    rb.slot_.reset();
    rb.world_ = nullptr;
    rb.velocity_ = glm::vec3(0.0f);
    rb.angularVelocity_ = glm::vec3(0.0f);
    w.bodiesChanged = true;
}

void PhysicsWorld::teleportBody(Rigidbody& rb) {
    if (rb.world_ != this || !rb.slot_) return;
    BodySlot& s = *rb.slot_;
    const Transform& t = rb.transform();
    s.lastPos = t.position();
    s.lastRot = t.rotation();
    s.body->setCenterOfMassTransform(toBt(s.lastPos, s.lastRot));
    state_->dynamics.updateSingleAabb(s.body.get());
}

namespace {

// The closest hit that has a collider behind it (compound children name theirs).
struct RayHitCallback final : btCollisionWorld::RayResultCallback {
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionShape* shape = r.m_collisionObject->getCollisionShape();
        if (shape->isCompound() && r.m_localShapeInfo) {
            shape = static_cast<const btCompoundShape*>(shape)->getChildShape(r.m_localShapeInfo->m_triangleIndex);
        }
        auto* c = static_cast<Collider*>(shape->getUserPointer());
        if (!c) return m_closestHitFraction;
        collider = c;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit) const {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    const float reach = std::min(maxDistance, 1e6f);
    const glm::vec3 dir = direction / len;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * reach);
    RayHitCallback cb;
    state_->dynamics.rayTest(from, to, cb);
    if (!cb.collider) return false;
    hit.collider = cb.collider;
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = toGlm(cb.normal.fuzzyZero() ? cb.normal : cb.normal.normalized());
    return true;
}

}  // namespace mr
