/*
 * Hands both function pointers to Bullet's own setter for custom allocators.
 */
#include "engine/physics/PhysicsAlloc.h"

#include <LinearMath/btAlignedAllocator.h>

namespace mr {

void setPhysicsAllocHooks(void* (*alloc)(std::size_t), void (*free)(void*)) {
    btAlignedAllocSetCustom(alloc, free);
}

}  // namespace mr
