// Once a race runs, a frame takes nothing from the heap, not even for the sounds that start (the
// audio log and the voices have their room from the start), and nothing from Bullet's allocator (the racer is a body of one sphere, which collides through that shape
// itself, so a new pair needs no compound child array). Counted on a second race of level 1 in
// one engine, so that every reusable buffer had its first race to grow.
#include "bench/AllocationCounter.h"
#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsAlloc.h"
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace mr::game {
namespace {

std::atomic<std::size_t> gBullet{0};

void* countedBulletAlloc(std::size_t size) {
    gBullet.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

// Both hooks are malloc and free underneath, so Bullet may free across the switch.
struct BulletCounted {
    BulletCounted() { setPhysicsAllocHooks(&countedBulletAlloc, &std::free); }
    ~BulletCounted() { setPhysicsAllocHooks(nullptr, nullptr); }
};

// Runs the open level to its end; counts from `warmUp` seconds into the race up to the frame
// before the one that ends it (that frame shows panels and stores progress).
struct Counted {
    std::size_t byNew = 0;
    std::size_t byBullet = 0;
    std::size_t sounds = 0;  // sounds started meanwhile
    std::int64_t frames = 0;
    bool won = false;
};

Counted raceCounting(Engine& engine, double warmUp) {
    AutoplayBot bot(engine);
    GamePlay* screen = GameManager::get()->gameplay.get();
    double countFrom = -1.0;
    std::size_t newBefore = 0, bulletBefore = 0, newLast = 0, bulletLast = 0, soundsBefore = 0, soundsLast = 0;
    const AudioModule* audio = engine.findModule<AudioModule>();
    auto sounds = [&] { return audio ? audio->eventCount() : 0; };
    Counted c;
    for (int frame = 0; frame < 60 * 300 && !screen->once; ++frame) {
        newLast = bench::allocationCount();
        bulletLast = gBullet.load();
        soundsLast = sounds();
        bot.act();
        engine.runFrame();
        if (constant::isGame_Start && countFrom < 0.0) countFrom = engine.time().time() + warmUp;
        if (countFrom < 0.0 || engine.time().time() < countFrom) continue;
        if (c.frames == 0) {
            newBefore = bench::allocationCount();
            bulletBefore = gBullet.load();
            soundsBefore = sounds();
        }
        ++c.frames;
    }
    c.byNew = newLast - newBefore;  // up to the start of the frame that ended the level
    c.byBullet = bulletLast - bulletBefore;
    c.sounds = soundsLast - soundsBefore;
    c.frames -= 1;
    c.won = screen->levelCompletePanel->activeInHierarchy();
    return c;
}

TEST(RaceAllocations, ASecondRaceOfALevelTakesNothingFromTheHeapPerFrame) {
    BulletCounted hooks;
    test::RealScene scene;
    ASSERT_TRUE(scene.open());
    Engine& e = *scene.engine;
    const Counted first = raceCounting(e, 2.0);
    ASSERT_TRUE(first.won);
    const std::size_t beforeReload = bench::allocationCount();
    e.prefs().SetInt(constant::unlockLevel, 1);  // the same level again
    GameManager::get()->gameplay->Restartbtn();
    const int before = e.scenes().GetActiveScene().handle;
    HeadlessRunner(e).until([&] { return e.scenes().GetActiveScene().handle != before; }, 10.0);
    ASSERT_NE(e.scenes().GetActiveScene().handle, before);
    ASSERT_GT(bench::allocationCount(), beforeReload) << "the counter sees a scene load";

    const Counted second = raceCounting(e, 2.0);
    ASSERT_TRUE(second.won);
    ASSERT_GT(second.frames, 2000);
    ASSERT_GT(second.sounds, 0u) << "the race plays sounds, so their cost is in the count";
    EXPECT_EQ(second.byNew, 0u)
        << "operator new calls in " << second.frames << " racing frames with " << second.sounds << " sounds";
    EXPECT_EQ(second.byBullet, 0u) << "Bullet allocations in " << second.frames << " racing frames";
}

}  // namespace
}  // namespace mr::game
