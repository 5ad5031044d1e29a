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

}  // namespace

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
    w.triggerDispatcher.dispatchAllCollisionPairs(w.triggers.getPairCache(), w.triggers.getDispatchInfo(), &w.triggerDispatcher);

    w.pairs.beginStep();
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
