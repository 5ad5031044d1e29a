#include "engine/core/WeakRef.h"

#include "engine/core/ObjectPool.h"

namespace mr {

void LifeTokenSlot::make(ObjectPool* pool) const {
    // Tokens end with a scene by the hundred: from the pool, giving one back is a push.
    token_ = pool ? std::allocate_shared<const char>(PoolAllocator<char>(*pool), 0) : std::make_shared<const char>(0);
}

}  // namespace mr
