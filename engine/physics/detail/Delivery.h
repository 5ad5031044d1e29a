#pragma once
// Calls the trigger hooks of both sides of a pair.
#include "engine/physics/TriggerPairs.h"

namespace mr {
class Collider;
class GameObject;
}  // namespace mr

namespace mr::physics_detail {

// The object of the body a collider moves with, when that is another object than its own.
GameObject* bodyObjectOf(const Collider& c);

// The TriggerHook bit of a kind of event.
unsigned hookBit(TriggerPairs::Kind kind);
// The active and enabled components of `o` whose type has the hook get it with `other`.
void notifyObject(TriggerPairs::Kind kind, const GameObject& o, Collider& other);

// Receivers of `a` (its object, then `extraA`) get the hook with `b`, then those of `b` with `a`.
void deliver(TriggerPairs::Kind kind, Collider& a, GameObject* extraA, Collider& b, GameObject* extraB);

}  // namespace mr::physics_detail
