#include "engine/core/ObjectPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block on a free list is poisoned, so that a use after its object was deleted is still
// reported as one under AddressSanitizer until the block is handed out again.
#define MR_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define MR_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define MR_POOL_POISON(p, n) ((void)(p), (void)(n))
#define MR_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace mr {

namespace {

constexpr std::size_t classBytes(std::size_t classIndex) { return (classIndex + 1) * ObjectPool::kAlignment; }

}  // namespace

ObjectPool& ObjectPool::open() { return *new ObjectPool(); }

ObjectPool::~ObjectPool() {
    for (void* slab : slabs_) {
        MR_POOL_UNPOISON(slab, kSlabBytes);
        ::operator delete(slab);
    }
}

void ObjectPool::close() noexcept {
    closed_ = true;
    if (blocksOut_ == 0) delete this;
}

void* ObjectPool::allocate(std::size_t size) {
    const std::size_t total = size + sizeof(Header);
    if (total > kLargestPooled) return allocateUnpooled(size);
    const std::size_t classIndex = (total - 1) / kAlignment;
    void* raw;
    if (FreeBlock* block = free_[classIndex]) {
        MR_POOL_UNPOISON(block, classBytes(classIndex));
        free_[classIndex] = block->next;
        raw = block;
    } else {
        raw = carve(classIndex);
    }
    auto* header = static_cast<Header*>(raw);
    header->pool = this;
    header->classIndex = static_cast<std::uint32_t>(classIndex);
    ++blocksOut_;
    return header + 1;
}

void* ObjectPool::carve(std::size_t classIndex) {
    const std::size_t bytes = classBytes(classIndex);
    if (static_cast<std::size_t>(slabEnd_ - slabNext_) < bytes) {
        // The rest of the old slab is left unused: at most one block's worth per slab.
        slabs_.reserve(slabs_.size() + 1);
        void* slab = ::operator new(kSlabBytes);
        slabs_.push_back(slab);
        MR_POOL_POISON(slab, kSlabBytes);
        slabNext_ = static_cast<char*>(slab);
        slabEnd_ = slabNext_ + kSlabBytes;
    }
    char* block = slabNext_;
    slabNext_ += bytes;
    MR_POOL_UNPOISON(block, bytes);
    return block;
}

void* ObjectPool::allocateUnpooled(std::size_t size) {
    auto* header = static_cast<Header*>(::operator new(size + sizeof(Header)));
    header->pool = nullptr;
    header->classIndex = 0;
    return header + 1;
}

void ObjectPool::releaseUnpooled(Header* header) noexcept { ::operator delete(header); }

#if defined(__SANITIZE_ADDRESS__)
void ObjectPool::poison(FreeBlock* block, std::uint32_t classIndex) noexcept { MR_POOL_POISON(block, classBytes(classIndex)); }
#endif

}  // namespace mr
