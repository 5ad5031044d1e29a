#pragma once
// Memory for an engine's objects and components. A level makes and drops them by the thousand;
// from the heap each one costs a malloc when the level loads and a free when it goes, and the
// frees of a whole scene at once are the slowest part of leaving it. The pool keeps blocks of a
// few sizes on free lists and hands them out again: giving a block back is a push.
//
// Every block, pooled or not, starts with a small header that names its pool (or none), so the
// class-level `operator delete` of GameObject and Component can give any of them back without
// knowing where it came from. The engine owns its pool and closes it when it goes; a closed pool
// frees its memory once the last of its blocks is back. One thread at a time, like the engine.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace mr {

class ObjectPool {
public:
    // Blocks up to this size (the header included) come from the free lists; larger ones from
    // the heap.
    static constexpr std::size_t kLargestPooled = 1024;
    static constexpr std::size_t kAlignment = 16;

    // A new pool, on the heap: it outlives its owner while blocks are out.
    static ObjectPool& open();
    // The owner is done with it: it frees itself now if every block is back, else with the last.
    void close() noexcept;

    // `size` bytes aligned to kAlignment, from this pool.
    void* allocate(std::size_t size);
    // The same from the heap, for objects made outside an engine (`new`, `std::make_unique`).
    static void* allocateUnpooled(std::size_t size);
    // Gives back a block from allocate() or allocateUnpooled(); null is ignored. Inline: a
    // scene's unload gives back every block of it.
    static void release(void* block) noexcept {
        if (!block) return;
        Header* header = static_cast<Header*>(block) - 1;
        if (ObjectPool* pool = header->pool) {
            pool->giveBack(header, header->classIndex);
        } else {
            releaseUnpooled(header);
        }
    }

    // Blocks handed out and not yet given back.
    std::size_t blocksOut() const { return blocksOut_; }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

private:
    ObjectPool() = default;
    ~ObjectPool();

    // What precedes every block: kAlignment bytes, so the object after it keeps that alignment.
    struct alignas(kAlignment) Header {
        ObjectPool* pool;  // null: from the heap
        std::uint32_t classIndex;
    };
    static_assert(sizeof(Header) == kAlignment);
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClassCount = kLargestPooled / kAlignment;
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    void* carve(std::size_t classIndex);
    void giveBack(Header* header, std::uint32_t classIndex) noexcept {
        auto* block = reinterpret_cast<FreeBlock*>(header);
        block->next = free_[classIndex];
        free_[classIndex] = block;
        poison(block, classIndex);
        if (--blocksOut_ == 0 && closed_) delete this;
    }
    static void releaseUnpooled(Header* header) noexcept;
    // Marks a free block unusable for AddressSanitizer; nothing in other builds.
#if defined(__SANITIZE_ADDRESS__)
    static void poison(FreeBlock* block, std::uint32_t classIndex) noexcept;
#else
    static void poison(FreeBlock*, std::uint32_t) noexcept {}
#endif

    FreeBlock* free_[kClassCount] = {};
    std::vector<void*> slabs_;
    char* slabNext_ = nullptr;
    char* slabEnd_ = nullptr;
    std::size_t blocksOut_ = 0;
    bool closed_ = false;
};

// An allocator for standard containers that takes its memory from a pool. Any of them can give
// back any block (the block's header names its pool), so they all compare equal.
template <class T>
class PoolAllocator {
public:
    using value_type = T;
    using is_always_equal = std::true_type;
    static_assert(alignof(T) <= ObjectPool::kAlignment);

    explicit PoolAllocator(ObjectPool& pool) noexcept : pool_(&pool) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : pool_(other.pool_) {}

    T* allocate(std::size_t n) { return static_cast<T*>(pool_->allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { ObjectPool::release(p); }

    friend bool operator==(const PoolAllocator&, const PoolAllocator&) noexcept { return true; }

private:
    template <class U>
    friend class PoolAllocator;
    ObjectPool* pool_;
};

template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

// Owns an engine's pool: closes it on destruction.
class ObjectPoolHandle {
public:
    ObjectPoolHandle() : pool_(&ObjectPool::open()) {}
    ~ObjectPoolHandle() { pool_->close(); }
    ObjectPoolHandle(const ObjectPoolHandle&) = delete;
    ObjectPoolHandle& operator=(const ObjectPoolHandle&) = delete;

    ObjectPool& operator*() const { return *pool_; }
    ObjectPool* operator->() const { return pool_; }

private:
    ObjectPool* pool_;
};

}  // namespace mr
