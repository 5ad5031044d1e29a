#pragma once
// Routes Bullet's heap allocations through the given functions (both null: back to malloc/free),
// so a benchmark or test can count them. Bullet may free with the new function what it
// allocated with the old one: pass functions that are compatible with malloc/free (wrappers that
// count and then call them), or install them before the first Engine is made.
#include <cstddef>

namespace mr {

void setPhysicsAllocHooks(void* (*alloc)(std::size_t), void (*free)(void*));

}  // namespace mr
