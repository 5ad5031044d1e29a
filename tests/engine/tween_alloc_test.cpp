// Once its vectors have grown, the tween store starts, advances, completes and kills tweens
// without touching the heap. This file replaces the global operator new of the engine test
// executable with one that only counts, then forwards to malloc like the default one.
#include "engine/tween/TweenStore.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<std::size_t> gAllocations{0};

void* countedAlloc(std::size_t size) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* countedAlignedAlloc(std::size_t size, std::align_val_t align) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    void* p = nullptr;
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

// Every form, the nothrow ones included, so that all of them pair with the deletes below.
void* operator new(std::size_t size) { return orThrow(countedAlloc(size)); }
void* operator new[](std::size_t size) { return orThrow(countedAlloc(size)); }
void* operator new(std::size_t size, std::align_val_t align) { return orThrow(countedAlignedAlloc(size, align)); }
void* operator new[](std::size_t size, std::align_val_t align) { return orThrow(countedAlignedAlloc(size, align)); }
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

namespace mr {
namespace {

struct Motion {
    float moveSpeed = 0.0f;
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The game's shapes of tween: a speed with an update callback, and a local rotation.
void startSpeedTween(TweenStore& store, Motion& m, float target, float duration) {
    Motion* const pm = &m;
    store.to([pm] { return pm->moveSpeed; }, [pm](float v) { pm->moveSpeed = v; }, target, duration,
             {.owner = pm}, [pm](float v) { pm->moveSpeed = v; });
}

void startRotationTween(TweenStore& store, Motion& m, float yawDegrees) {
    Motion* const pm = &m;
    store.to([pm] { return pm->localRotation; }, [pm](const glm::quat& q) { pm->localRotation = q; },
             glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)), 0.2f, {.owner = pm});
}

// One physics step of a zone: a new tween on every step, none cancelled.
void playFrames(TweenStore& store, std::vector<Motion>& players, int frames) {
    for (int f = 0; f < frames; ++f) {
        for (std::size_t i = 0; i < players.size(); ++i) {
            startSpeedTween(store, players[i], (f % 2 != 0) ? 30.0f : 10.0f, 0.5f + 0.01f * static_cast<float>(i));
            if (f % 10 == 0) startRotationTween(store, players[i], static_cast<float>(f * 7 % 360));
        }
        store.update(1.0f / 50.0f);
    }
}

TEST(TweenAllocations, SteadyStateStartsUpdatesCompletionsAndKillsAllocateNothing) {
    TweenStore store;
    std::vector<Motion> players(20);
    playFrames(store, players, 200);  // warm-up: vectors reach their steady size
    float loose = 0.0f;
    for (int i = 0; i < 10; ++i) store.to(loose, 1.0f, 0.0f);
    store.update(0.02f);
    const std::size_t running = store.count();
    ASSERT_GT(running, 0u);

    const std::size_t before = gAllocations.load();
    playFrames(store, players, 200);
    store.killOwner(&players[3]);
    const TweenId id = store.to(loose, 2.0f, 1.0f);
    store.kill(id);
    store.update(0.0f);
    playFrames(store, players, 50);
    const std::size_t after = gAllocations.load();

    EXPECT_EQ(after - before, 0u);
    EXPECT_GT(store.count(), 0u);
}

TEST(TweenAllocations, CountingOperatorNewSeesOrdinaryAllocations) {
    // Guards the test above against a counter that never counts.
    const std::size_t before = gAllocations.load();
    auto* v = new std::vector<int>(100);
    const std::size_t after = gAllocations.load();
    delete v;
    EXPECT_GE(after - before, 2u);
}

}  // namespace
}  // namespace mr
