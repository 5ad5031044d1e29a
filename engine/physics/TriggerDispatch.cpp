// Finding the trigger overlaps of a step and calling the hooks.
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Delivery.h"
#include "engine/physics/detail/WorldState.h"

namespace mr {

using physics_detail::ColliderSlot;
using physics_detail::toBt;
using physics_detail::WorldState;

namespace physics_detail {
namespace {

const ColliderSlot& slotOf(const btBroadphaseProxy* proxy) {
    return *static_cast<const ColliderSlot*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

void callHook(TriggerPairs::Kind kind, Component& c, Collider& other) {
    switch (kind) {
    case TriggerPairs::Kind::Enter: guardHook(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); }); break;
    case TriggerPairs::Kind::Stay: guardHook(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); }); break;
    case TriggerPairs::Kind::Exit: guardHook(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); }); break;
    }
}

void notifyObject(TriggerPairs::Kind kind, const GameObject& o, Collider& other) {
    // By index: a hook may add components (those join from the next call on).
    const auto& comps = o.components();
    const std::size_t n = comps.size();
    for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.isActiveAndEnabled()) callHook(kind, c, other);
    }
}

// Bullet's btSphereBoxCollisionAlgorithm::getSphereDistance, down to whether the point it would
// add lies inside: the sphere's centre in the box's frame, its distance from the box less the
// box's margin, and a centre inside the box always touching.
bool sphereTouchesBox(const btCollisionObject& sphereObject, const btCollisionObject& boxObject) {
    const auto& sphere = static_cast<const btSphereShape&>(*sphereObject.getCollisionShape());
    const auto& box = static_cast<const btBoxShape&>(*boxObject.getCollisionShape());
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    const btVector3 rel = boxObject.getWorldTransform().invXform(sphereObject.getWorldTransform().getOrigin());
    btVector3 closest = rel;
    closest.setX(btMax(-half.getX(), btMin(half.getX(), closest.getX())));
    closest.setY(btMax(-half.getY(), btMin(half.getY(), closest.getY())));
    closest.setZ(btMax(-half.getZ(), btMin(half.getZ(), closest.getZ())));
    const btScalar dist2 = (rel - closest).length2();
    if (dist2 <= SIMD_EPSILON) return true;
    return btSqrt(dist2) - (sphere.getRadius() + box.getMargin()) < btScalar(0);
}

void triggerNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* x = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* y = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const int tx = x->getCollisionShape()->getShapeType();
    const int ty = y->getCollisionShape()->getShapeType();
    const bool sphereBox = tx == SPHERE_SHAPE_PROXYTYPE && ty == BOX_SHAPE_PROXYTYPE;
    const bool boxSphere = tx == BOX_SHAPE_PROXYTYPE && ty == SPHERE_SHAPE_PROXYTYPE;
    if (!sphereBox && !boxSphere) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (!dispatcher.needsCollision(x, y)) return;
    if (!(sphereBox ? sphereTouchesBox(*x, *y) : sphereTouchesBox(*y, *x))) return;
    static_cast<TriggerDispatcher&>(dispatcher).touching.push_back(
        {static_cast<ColliderSlot*>(x->getUserPointer()), static_cast<ColliderSlot*>(y->getUserPointer())});
}

}  // namespace

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&triggerNearCallback);
}

bool TriggerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ColliderSlot& a = slotOf(p0);
    const ColliderSlot& b = slotOf(p1);
    if (!a.trigger && !b.trigger) return false;
    const void* moverA = a.mover();
    const void* moverB = b.mover();
    if (!moverA && !moverB) return false;  // static geometry never triggers static geometry
    if (moverA == moverB) return false;    // parts of one body
    return &a.collider->gameObject() != &b.collider->gameObject();
}

GameObject* bodyObjectOf(const Collider& c) {
    const Rigidbody* rb = c.attachedRigidbody();
    if (!rb || &rb->gameObject() == &c.gameObject()) return nullptr;
    return &rb->gameObject();
}

void deliver(TriggerPairs::Kind kind, Collider& a, GameObject* extraA, Collider& b, GameObject* extraB) {
    notifyObject(kind, a.gameObject(), b);
    if (extraA) notifyObject(kind, *extraA, b);
    notifyObject(kind, b.gameObject(), a);
    if (extraB) notifyObject(kind, *extraB, a);
}

}  // namespace physics_detail

void PhysicsWorld::findOverlaps() {
    WorldState& w = *state_;
    // Only what moves is placed again, and only its bounds are refreshed: static probes were
    // placed when their pose changed. The rest is what performDiscreteCollisionDetection does,
    // less its walk over every object's bounds.
    for (ColliderSlot* s : w.movers) {
        if (s->body) {
            s->probe.setWorldTransform(s->body->slot_->body->getWorldTransform() * toBt(s->posePos, s->poseRot));
        } else if (s->solid) {
            s->probe.setWorldTransform(s->solid->getWorldTransform());
        }
        if (s->probeInWorld) w.triggers.updateSingleAabb(&s->probe);
    }
    // Persistent manifolds keep old points that only the solver would retire (a point whose
    // normal the shapes now move along stays "deep"); overlap is judged on this step's points.
    for (int i = 0; i < w.triggerDispatcher.getNumManifolds(); ++i) {
        w.triggerDispatcher.getManifoldByIndexInternal(i)->clearManifold();
    }
    w.triggers.computeOverlappingPairs();
    w.triggerDispatcher.touching.clear();
    w.triggerDispatcher.dispatchAllCollisionPairs(w.triggers.getPairCache(), w.triggers.getDispatchInfo(), &w.triggerDispatcher);

    w.pairs.beginStep();
    for (const physics_detail::TriggerDispatcher::Touch& t : w.triggerDispatcher.touching) {
        w.pairs.addOverlap(*t.a->collider, *t.b->collider);
    }
    const int n = w.triggerDispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = w.triggerDispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() < 0.0f;
        if (!touching) continue;
        auto* a = static_cast<ColliderSlot*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<ColliderSlot*>(m->getBody1()->getUserPointer());
        w.pairs.addOverlap(*a->collider, *b->collider);
    }
    w.pairs.finishStep();
}

void PhysicsWorld::dispatchTriggers() {
    using Kind = TriggerPairs::Kind;
    TriggerPairs& pairs = state_->pairs;
    // Hooks may end pairs (a collider leaving), never add events: walk the list by index and
    // re-check each pair against the current set before delivering.
    for (std::size_t i = 0; i < pairs.events().size(); ++i) {
        const TriggerPairs::Event e = pairs.events()[i];
        if (e.kind == Kind::Enter && !pairs.markEntered(e.pair)) continue;
        if (e.kind == Kind::Stay && !pairs.isEntered(e.pair)) continue;
        physics_detail::deliver(e.kind, *e.pair.a, physics_detail::bodyObjectOf(*e.pair.a), *e.pair.b,
                                physics_detail::bodyObjectOf(*e.pair.b));
    }
}

}  // namespace mr
