// Once its vectors have grown, the tween store starts, advances, completes and kills tweens
// without touching the heap. The engine test executable links the bench's counting operator new.
#include "engine/tween/TweenStore.h"

#include "bench/AllocationCounter.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <vector>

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

    const std::size_t before = bench::allocationCount();
    playFrames(store, players, 200);
    store.killOwner(&players[3]);
    const TweenId id = store.to(loose, 2.0f, 1.0f);
    store.kill(id);
    store.update(0.0f);
    playFrames(store, players, 50);
    const std::size_t after = bench::allocationCount();

    EXPECT_EQ(after - before, 0u);
    EXPECT_GT(store.count(), 0u);
}

TEST(TweenAllocations, CountingOperatorNewSeesOrdinaryAllocations) {
    // Guards the test above against a counter that never counts.
    const std::size_t before = bench::allocationCount();
    std::vector<int> v(100);
    asm volatile("" : : "g"(v.data()) : "memory");  // keeps the allocation from being elided
    const std::size_t after = bench::allocationCount();
    EXPECT_GE(after - before, 1u);
}

}  // namespace
}  // namespace mr
