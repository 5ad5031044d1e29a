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
    // Gives back a block from allocate() or allocateUnpooled(); null is ignored.
    static void release(void* block) noexcept;

    // Blocks handed out and not yet given back.
    std::size_t blocksOut() const { return blocksOut_; }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

private:
    ObjectPool() = default;
    ~ObjectPool();

    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClassCount = kLargestPooled / kAlignment;
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    void* carve(std::size_t classIndex);
    void giveBack(void* header, std::uint32_t classIndex) noexcept;

    FreeBlock* free_[kClassCount] = {};
    std::vector<void*> slabs_;
    char* slabNext_ = nullptr;
    char* slabEnd_ = nullptr;
    std::size_t blocksOut_ = 0;
    bool closed_ = false;
};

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
