// Scene loading as a player meets it: from the splash to the first gameplay frame (splash, main
// menu, its play button, the loading panel, the gameplay scene), and a reload of the gameplay
// scene, which every level after the first costs (level 1 opens again; its first frame runs).
// Timed in CPU seconds of the process, so other work on the machine weighs less.
#include <benchmark/benchmark.h>

#include "bench/game/RaceLevel.h"
#include "engine/core/Engine.h"
#include "menus/autoplay/MenuAutoplay.h"

#include <ctime>
#include <memory>

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void LevelLoad_SplashToGameplay(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = mr::bench::gameEngine();
        const double start = cpuSeconds();
        const bool loaded = engine->loadSceneNow(0);
        const mr::menus::MenuAutoplayResult road = mr::menus::playIntoGameplay(*engine);
        engine->runFrame();
        state.SetIterationTime(cpuSeconds() - start);
        if (!loaded || !road.reachedGameplay) {
            state.SkipWithError("the gameplay screen did not open");
            break;
        }
    }
}

void LevelLoad_GameplayReload(benchmark::State& state) {
    auto engine = mr::bench::openLevel1();
    const int gameplay = engine->scenes().indexOf("Gameplay");
    for (auto _ : state) {
        const double start = cpuSeconds();
        const bool loaded = engine->loadSceneNow(gameplay);
        engine->runFrame();
        state.SetIterationTime(cpuSeconds() - start);
        if (!loaded) {
            state.SkipWithError("the gameplay scene did not load");
            break;
        }
    }
}

}  // namespace

BENCHMARK(LevelLoad_SplashToGameplay)->Name("LevelLoad/SplashToGameplay")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LevelLoad_GameplayReload)->Name("LevelLoad/GameplayReload")->UseManualTime()->Unit(benchmark::kMillisecond);
