/*
 * Counts heap allocations by replacing the global operator new and delete for the whole program.
 * Each new form goes through one of two counting helpers, plain or aligned, and the throwing forms
 * turn a null result into std::bad_alloc. Both helpers return memory that free() accepts, so one
 * release function serves every delete form. Frees are not counted, so the total only grows and
 * callers compare two readings.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Relaxed order is enough here: the counter orders no other memory, and atomic increments from
// several threads still lose nothing.
std::atomic<std::size_t> gAllocations{0};

void* countedAlloc(std::size_t size) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* countedAlignedAlloc(std::size_t size, std::align_val_t align) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    void* p = nullptr;
    // posix_memalign rejects alignments below the pointer size, so with 8-byte pointers a request
    // for 4 is raised to 8 while 64 passes unchanged. Its error code becomes null, and the caller
    // decides whether to throw.
    return posix_memalign(&p, a < sizeof(void*) ? sizeof(void*) : a, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

void* orThrow(void* p) {
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

// Out of line so that the compiler never sees free() meet a pointer from operator new (g++
// warns about that mismatch once the replaced operator delete is inlined).
[[gnu::noinline]] void countedFree(void* p) noexcept { std::free(p); }

}  // namespace

namespace mr::bench {

std::size_t allocationCount() noexcept { return gAllocations.load(std::memory_order_relaxed); }

}  // namespace mr::bench

// Every form, the nothrow ones included, so that all of them pair with the deletes below.
void* operator new(std::size_t size) { return orThrow(countedAlloc(size)); }
void* operator new[](std::size_t size) { return orThrow(countedAlloc(size)); }
void* operator new(std::size_t size, std::align_val_t align) { return orThrow(countedAlignedAlloc(size, align)); }
void* operator new[](std::size_t size, std::align_val_t align) { return orThrow(countedAlignedAlloc(size, align)); }
// The nothrow forms hand null straight to the caller instead of passing through orThrow.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return countedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return countedAlignedAlloc(size, align);
}
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { countedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedFree(p); }
