// Scene loading as a player meets it: from the splash to the first gameplay frame (splash, main
// menu, its play button, the loading panel, the gameplay scene), and a reload of the gameplay
// scene, which every level after the first costs (level 1 opens again; its first frame runs).
// Also the gameplay scene's first parse alone: its JSON read and every prefab expanded, with a
// prefab library that has read nothing yet.
// Timed in CPU seconds of the process, so other work on the machine weighs less.
#include <benchmark/benchmark.h>

#include "bench/CpuClock.h"
#include "bench/game/RaceLevel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/JsonLimits.h"
#include "engine/scene/AssetFile.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneParser.h"
#include "game/constant.h"
#include "menus/autoplay/MenuAutoplay.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace {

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

// The two timed steps below, each in a function of its own so that an instruction count can
// take exactly what the benchmark times (`valgrind --tool=callgrind --toggle-collect=...`).
[[gnu::noinline]] bool openGameplayLevel(mr::Engine& engine, int gameplay) {
    const bool loaded = engine.loadSceneNow(gameplay);
    mr::bench::waitForRacer(engine);
    return loaded;
}

[[gnu::noinline]] void leaveGameplayLevel(mr::Engine& engine, const std::vector<mr::GameObject*>& roots) {
    for (mr::GameObject* o : roots) engine.Destroy(*o);
    engine.runFrame();
}

// The gameplay scene opened on level `state.range(0)` as the game opens it after a level: the
// stored level names it, the scene loads over the one before, and its first frames run until
// the racer stands at the start.
void LevelLoad_Level(benchmark::State& state) {
    const auto level = static_cast<int>(state.range(0));
    auto engine = mr::bench::openLevel1();
    const int gameplay = engine->scenes().indexOf("Gameplay");
    for (auto _ : state) {
        engine->prefs().SetInt(mr::game::constant::unlockLevel, level);
        const double start = cpuSeconds();
        const bool loaded = openGameplayLevel(*engine, gameplay);
        state.SetIterationTime(cpuSeconds() - start);
        if (!loaded || mr::game::constant::currentLevel != level) {
            state.SkipWithError("the level did not open");
            break;
        }
    }
}

// What leaving that level costs: every object of its scene destroyed, and the frame that
// finishes them.
void LevelUnload_Level(benchmark::State& state) {
    const auto level = static_cast<int>(state.range(0));
    auto engine = mr::bench::openLevel1();
    const int gameplay = engine->scenes().indexOf("Gameplay");
    std::vector<mr::GameObject*> roots;
    for (auto _ : state) {
        engine->prefs().SetInt(mr::game::constant::unlockLevel, level);
        const bool loaded = engine->loadSceneNow(gameplay);
        mr::bench::waitForRacer(*engine);
        roots.clear();
        const int handle = engine->scenes().GetActiveScene().handle;
        for (const auto& o : engine->objects()) {
            if (!o->parent() && o->sceneHandle() == handle) roots.push_back(o.get());
        }
        const double start = cpuSeconds();
        leaveGameplayLevel(*engine, roots);
        state.SetIterationTime(cpuSeconds() - start);
        if (!loaded || roots.empty()) {
            state.SkipWithError("the level did not open");
            break;
        }
    }
}

// The gameplay scene parsed as its first load parses it: the text to JSON, then every prefab
// instance expanded through a library that reads (or makes) each template on first use. In a
// function of its own for an instruction count (`--toggle-collect='*parseGameplayCold*'`).
[[gnu::noinline]] std::size_t parseGameplayCold(const std::string& text, const std::filesystem::path& assets,
                                                const std::shared_ptr<const mr::PrefabMakers>& makers) {
    mr::PrefabLibrary library(assets / "prefabs", assets, makers);
    std::string error;
    const auto root = mr::parseJsonText(text, error);
    if (!root) return 0;
    return mr::SceneParser(&library).parse(*root).objects.size();
}

void LevelLoad_GameplayColdParse(benchmark::State& state) {
    const std::filesystem::path assets = std::filesystem::path(MORPHRACE_SOURCE_DIR) / "assets";
    const auto makers = mr::bench::gameEngine()->prefabMakersShared();
    std::string text;
    std::string why;
    if (!mr::readAssetFile(assets, assets / "scenes" / "Gameplay.json", text, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        const double start = cpuSeconds();
        std::size_t roots = 0;
        try {
            roots = parseGameplayCold(text, assets, makers);
        } catch (const mr::SceneLoadFailure& f) {
            state.SkipWithError(f.what());
            break;
        }
        state.SetIterationTime(cpuSeconds() - start);
        if (roots == 0) {
            state.SkipWithError("the gameplay scene did not parse");
            break;
        }
    }
}

// The first, a middle and the last level of the game's list, whatever its length.
void campaignLevels(benchmark::internal::Benchmark* b) {
    const int last = std::max(1, static_cast<int>(mr::game::constant::totallevel));
    for (const int level : std::set<int>{1, (last + 1) / 2, last}) b->Arg(level);
}

}  // namespace

BENCHMARK(LevelLoad_Level)->Name("LevelLoad/Level")->Apply(campaignLevels)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LevelUnload_Level)->Name("LevelUnload/Level")->Apply(campaignLevels)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LevelLoad_SplashToGameplay)->Name("LevelLoad/SplashToGameplay")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LevelLoad_GameplayReload)->Name("LevelLoad/GameplayReload")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LevelLoad_GameplayColdParse)->Name("LevelLoad/GameplayColdParse")->UseManualTime()->Unit(benchmark::kMillisecond);
