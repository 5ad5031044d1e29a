// Level 1 raced headless by the autoplay bot (the whole game: components, tweens, triggers, UI,
// the frame loop) against the same level's physics alone (the floor). Counters: simulated game
// seconds per CPU second, and heap allocations per frame while racing (operator new and Bullet's
// allocator), counted from two seconds into a second race of the level in the same engine (the
// first one has grown every reusable buffer) up to the frame that ends it.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/CpuClock.h"
#include "bench/game/RaceLevel.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsAlloc.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

std::atomic<std::size_t> gBulletAllocations{0};

void* countedBulletAlloc(std::size_t size) {
    gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

// Bullet is routed through the counter before any engine exists.
[[maybe_unused]] const bool gBulletHooked = [] {
    mr::setPhysicsAllocHooks(&countedBulletAlloc, &std::free);
    return true;
}();

struct Allocations {
    std::size_t byNew = 0;     // global operator new
    std::size_t byBullet = 0;  // Bullet's allocator
};

Allocations allocationsSoFar() {
    return {mr::bench::allocationCount(), gBulletAllocations.load(std::memory_order_relaxed)};
}

constexpr double kWarmUp = 2.0;  // seconds of the race before allocations count

void Level1Race_Game(benchmark::State& state) {
    double simulated = 0.0;
    double cpu = 0.0;
    Allocations allocations;
    std::int64_t countedFrames = 0;
    std::vector<Allocations> counts;  // allocations so far, after each counted frame
    for (auto _ : state) {
        state.PauseTiming();
        // A first race takes every reusable buffer of the engine to its high-water mark.
        auto engine = mr::bench::openLevel1();
        mr::Engine& e = *engine;
        mr::bench::race(e);
        mr::bench::restartLevel(e);
        double countFrom = -1.0;
        counts.clear();
        counts.reserve(100000);
        state.ResumeTiming();
        const double cpuStart = cpuSeconds();
        const auto record = mr::bench::race(e, [&] {
            if (countFrom < 0.0) countFrom = e.time().time() + kWarmUp;
            if (e.time().time() >= countFrom && counts.size() < counts.capacity()) counts.push_back(allocationsSoFar());
        });
        cpu += cpuSeconds() - cpuStart;
        state.PauseTiming();
        if (!record.won) state.SkipWithError("the bot did not win level 1");
        simulated += record.gameSeconds;
        // The last frame ends the level (panels, stored progress, a delayed call): not racing.
        if (counts.size() >= 3) {
            const Allocations& last = counts[counts.size() - 2];
            allocations.byNew += last.byNew - counts.front().byNew;
            allocations.byBullet += last.byBullet - counts.front().byBullet;
            countedFrames += static_cast<std::int64_t>(counts.size()) - 2;
        }
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0.0;
    const double frames = countedFrames > 0 ? static_cast<double>(countedFrames) : 1.0;
    state.counters["new_per_frame"] = static_cast<double>(allocations.byNew) / frames;
    state.counters["bullet_per_frame"] = static_cast<double>(allocations.byBullet) / frames;
}

void Level1Race_Floor(benchmark::State& state) {
    auto engine = mr::bench::openLevel1();
    const auto record = mr::bench::race(*engine, {}, true);
    engine = mr::bench::openLevel1();
    // Where the racer is pushed down: found once, in a world that also holds the trigger volumes.
    std::vector<bool> pushes;
    {
        mr::bench::PhysicsFloor withTriggers(*engine, true);
        for (float v : record.forwardVelocity) pushes.push_back(withTriggers.stepPushedInTriggers(v));
    }
    mr::bench::PhysicsFloor floor(*engine, false);
    engine.reset();
    const double simulatedPerRun = static_cast<double>(record.forwardVelocity.size()) * 0.02;
    double cpu = 0.0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor.reset();
        state.ResumeTiming();
        const double cpuStart = cpuSeconds();
        int overlaps = 0;
        for (std::size_t i = 0; i < record.forwardVelocity.size(); ++i) overlaps += floor.step(record.forwardVelocity[i], pushes[i]);
        benchmark::DoNotOptimize(overlaps);
        cpu += cpuSeconds() - cpuStart;
        ++runs;
    }
    state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulatedPerRun * static_cast<double>(runs) / cpu : 0.0;
}

}  // namespace

BENCHMARK(Level1Race_Game)->Name("Level1Race/Game")->Unit(benchmark::kMillisecond);
BENCHMARK(Level1Race_Floor)->Name("Level1Race/Floor")->Unit(benchmark::kMillisecond);
