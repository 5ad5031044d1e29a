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

// Receivers of `a` (its object, then `extraA`) get the hook with `b`, then those of `b` with `a`.
void deliver(TriggerPairs::Kind kind, Collider& a, GameObject* extraA, Collider& b, GameObject* extraB);

}  // namespace mr::physics_detail
