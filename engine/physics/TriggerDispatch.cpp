// Finding the trigger overlaps of a step and calling the hooks.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/Delivery.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr {

using physics_detail::ColliderSlot;
using physics_detail::WorldState;

namespace physics_detail {
namespace {

void callHook(TriggerPairs::Kind kind, Component& c, Collider& other) {
    switch (kind) {
    case TriggerPairs::Kind::Enter: guardHook(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); }); break;
    case TriggerPairs::Kind::Stay: guardHook(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); }); break;
    case TriggerPairs::Kind::Exit: guardHook(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); }); break;
    }
}

}  // namespace

unsigned hookBit(TriggerPairs::Kind kind) {
    switch (kind) {
    case TriggerPairs::Kind::Enter: return kTriggerEnterHook;
    case TriggerPairs::Kind::Stay: return kTriggerStayHook;
    case TriggerPairs::Kind::Exit: return kTriggerExitHook;
    }
    return kAllTriggerHooks;
}

void notifyObject(TriggerPairs::Kind kind, const GameObject& o, Collider& other) {
    // By index: a hook may add components (those join from the next call on). A component whose
    // type does not override the hook would do nothing in it: it is passed over.
    const unsigned bit = hookBit(kind);
    const auto& comps = o.components();
    const std::size_t n = comps.size();
    for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
        Component& c = *comps[i];
        if ((c.triggerHooks() & bit) && c.isActiveAndEnabled()) callHook(kind, c, other);
    }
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
    // Movers are placed where the step left them; static probes were placed when their pose
    // changed.
    for (ColliderSlot* s : w.movers) {
        if (s->body) {
            s->probe.setWorldTransform(s->body->slot_->body->getWorldTransform() * s->poseX);
        } else if (s->solid) {
            s->probe.setWorldTransform(s->solid->getWorldTransform());
        }
    }
    if (w.finder.staticsStale()) {
        w.statics.clear();
        for (Collider* c : w.colliders) {
            ColliderSlot& s = *c->slot_;
            if (s.attached && !s.mover()) w.statics.push_back(&s);
        }
    }
    w.pairs.beginStep();
    for (const physics_detail::TriggerFinder::Touch& t : w.finder.find(w.statics, w.movers)) {
        w.pairs.addOverlap(*t.a->collider, *t.b->collider);
    }
    w.pairs.finishStep();
}

bool PhysicsWorld::mayHear(Collider& c, const GameObject* bodyObject, unsigned hook) {
    // Asked again before each object is walked: an earlier hook may have added a component or
    // taken the collider out of the world.
    if (!c.slot_) return true;
    ColliderSlot& s = *c.slot_;
    if (s.hooksSeen != engine_.structureCount() || s.hooksBody != bodyObject) {
        auto hooksOf = [](const GameObject* o) {
            unsigned hooks = 0;
            if (o) {
                for (const auto& component : o->components()) hooks |= component->triggerHooks();
            }
            return hooks;
        };
        s.ownHooks = hooksOf(&c.gameObject());
        s.bodyHooks = hooksOf(bodyObject);
        s.hooksBody = bodyObject;
        s.hooksSeen = engine_.structureCount();
    }
    return ((bodyObject ? s.bodyHooks : s.ownHooks) & hook) != 0;
}

void PhysicsWorld::dispatchTriggers() {
    using Kind = TriggerPairs::Kind;
    TriggerPairs& pairs = state_->pairs;
    // Hooks may end pairs (a collider leaving), never add events: walk the list by index and
    // re-check each pair against the current set before delivering. The receivers are those of
    // physics_detail::deliver, in its order.
    for (std::size_t i = 0; i < pairs.events().size(); ++i) {
        const TriggerPairs::Event e = pairs.events()[i];
        if (e.kind == Kind::Enter && !pairs.markEntered(e.pair)) continue;
        if (e.kind == Kind::Stay && !pairs.isEntered(e.pair)) continue;
        Collider& a = *e.pair.a;
        Collider& b = *e.pair.b;
        GameObject* extraA = physics_detail::bodyObjectOf(a);
        GameObject* extraB = physics_detail::bodyObjectOf(b);
        const unsigned hook = physics_detail::hookBit(e.kind);
        if (mayHear(a, nullptr, hook)) physics_detail::notifyObject(e.kind, a.gameObject(), b);
        if (extraA && mayHear(a, extraA, hook)) physics_detail::notifyObject(e.kind, *extraA, b);
        if (mayHear(b, nullptr, hook)) physics_detail::notifyObject(e.kind, b.gameObject(), a);
        if (extraB && mayHear(b, extraB, hook)) physics_detail::notifyObject(e.kind, *extraB, a);
    }
}

}  // namespace mr
