// Frame time of the window front end at 1280x720, drawn off screen (SDL's offscreen driver
// without a display): 300 frames of the game's first level, and of a crowded scene built in code,
// against an empty frame (clear and swap) in the same run. Each frame is timed to the end of its
// GPU work (glFinish), so the mean and the 99th percentile are what a player's frame would cost.
// The engine's own frame (game logic, physics) runs between the timed frames and is not timed.
//
//   render_bench [--width W] [--height H] [--samples N] [--render-scale S | --play-default-scale]
//                [--as-play [--no-spread-raster-threads]] [google benchmark flags]
//
// --render-scale draws the 3D view at S times the frame's resolution (the user interface stays at
// full resolution); --play-default-scale draws it as `morphrace play` does when no scale is named
// (on a software renderer, a pixel budget for the view); --as-play draws as `morphrace play` does,
// into the window itself (no fixed frame size), where a frame needs no off-screen copy unless it
// is multisampled or scaled, with a software rasteriser's threads spread over the CPUs as play
// does (--no-spread-raster-threads leaves them to the system).
#include "bench/CpuClock.h"
#include "bench/frontend/BenchLevel.h"
#include "bench/frontend/GameLevel.h"

#include "frontend/Frontend.h"
#include "frontend/WindowPlay.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiOrder.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 300;
constexpr int kWarmUpFrames = 10;

struct FrameStats {
    double meanMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
    // CPU time of the whole process per frame (main thread and the software rasteriser's
    // threads): unlike the wall time, it hardly moves when other work shares the machine.
    double cpuMs = 0;
};

FrameStats statsOf(std::vector<double> ms) {
    FrameStats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.meanMs = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    // The smallest time that at least 99 % of the frames stay within.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(ms.size()))) - 1;
    s.p99Ms = ms[std::min(rank, ms.size() - 1)];
    s.maxMs = ms.back();
    return s;
}

// One scene in its own engine and window.
struct Stage {
    std::string name;
    std::unique_ptr<mr::Engine> engine;
    std::unique_ptr<mr::Frontend> frontend;
    std::function<void(mr::Engine&)> rewind;  // puts the scene back where a run starts
    std::string contents;
};

using Results = std::map<std::string, FrameStats>;  // by benchmark name

void emptyFrame(Stage& stage) {
    mr::RenderWindow& w = stage.frontend->window();
    SDL_GL_MakeCurrent(w.sdl(), w.glContext());
    const glm::ivec2 size = w.drawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    w.swap();
}

void sceneFrame(Stage& stage) {
    stage.frontend->render();
    stage.frontend->present();
}

void runFrames(benchmark::State& state, Results& results, Stage& stage, const std::string& name, void (*frame)(Stage&),
               bool debugView) {
    if (stage.rewind) stage.rewind(*stage.engine);
    stage.frontend->setDebugView(debugView);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        stage.engine->runFrame();
        frame(stage);
    }
    glFinish();
    std::vector<double> times;
    times.reserve(kFrames);
    double cpu = 0.0;
    for (auto _ : state) {
        stage.engine->runFrame();  // moves the player and the camera; not part of the drawing cost
        const double cpuStart = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        frame(stage);
        glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += cpuSeconds() - cpuStart;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
    }
    FrameStats s = statsOf(times);
    s.cpuMs = times.empty() ? 0.0 : cpu * 1000.0 / static_cast<double>(times.size());
    state.counters["cpu_ms"] = s.cpuMs;
    state.counters["mean_ms"] = s.meanMs;
    state.counters["p99_ms"] = s.p99Ms;
    state.counters["max_ms"] = s.maxMs;
    results[name] = s;
    stage.frontend->setDebugView(false);
}

// Takes `name` and, with `hasValue`, the argument after it out of argv; the value (or "" for a bare
// flag), or null when the flag is not there.
const char* takeFlag(int& argc, char** argv, const char* name, bool hasValue) {
    const int width = hasValue ? 2 : 1;
    for (int i = 1; i + width <= argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        const char* value = hasValue ? argv[i + 1] : "";
        for (int j = i; j + width <= argc; ++j) argv[j] = argv[j + width];
        argc -= width;
        return value;
    }
    return nullptr;
}

int intFlag(int& argc, char** argv, const char* name, int fallback) {
    const char* v = takeFlag(argc, argv, name, true);
    return v ? std::atoi(v) : fallback;
}

double doubleFlag(int& argc, char** argv, const char* name, double fallback) {
    const char* v = takeFlag(argc, argv, name, true);
    return v ? std::atof(v) : fallback;
}

bool boolFlag(int& argc, char** argv, const char* name) { return takeFlag(argc, argv, name, false) != nullptr; }

std::string describe(const mr::Engine& engine) {
    std::size_t meshes = 0;
    for (const auto* m : engine.FindObjectsOfType<mr::MeshRenderer>()) meshes += m->isActiveAndEnabled() ? 1 : 0;
    return std::to_string(meshes) + " mesh renderers, " + std::to_string(mr::uiDrawOrder(engine).size()) + " UI elements";
}

bool openFrontend(Stage& stage, const mr::FrontendOptions& options) {
    stage.frontend = mr::Frontend::open(*stage.engine, options);
    if (stage.frontend) return true;
    for (const auto& line : stage.engine->log().since(0)) std::fprintf(stderr, "%s\n", line.text.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int width = intFlag(argc, argv, "--width", 1280);
    const int height = intFlag(argc, argv, "--height", 720);
    const int samples = intFlag(argc, argv, "--samples", 4);
    const float renderScale = mr::clampRenderScale(static_cast<float>(doubleFlag(argc, argv, "--render-scale", 1.0)));
    const bool asPlay = boolFlag(argc, argv, "--as-play");
    const bool playDefaultScale = boolFlag(argc, argv, "--play-default-scale");
    const bool keepRasterThreads = boolFlag(argc, argv, "--no-spread-raster-threads");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    mr::FrontendOptions options;
    options.window = mr::hiddenWindow("morphrace render bench", {width, height});
    options.window.offscreenWithoutDisplay = true;
    if (!asPlay) options.frameSize = glm::ivec2(width, height);
    options.spreadRasterThreads = asPlay && !keepRasterThreads && mr::defaultPlayFrontend().spreadRasterThreads;
    options.samples = samples;
    options.renderScale = renderScale;
    if (playDefaultScale) options.softwareViewPixels = mr::defaultPlayFrontend().softwareViewPixels;

    std::vector<std::unique_ptr<Stage>> stages;
    {
        auto level = std::make_unique<Stage>();
        level->name = "Level";
        level->engine = std::make_unique<mr::Engine>(mr::EngineOptions{false});
        std::string why;
        if (mr::bench::startGameLevel(*level->engine, mr::bench::sourceAssets(), why)) {
            level->contents = "the game's first level: " + describe(*level->engine);
            stages.push_back(std::move(level));
        } else {
            std::fprintf(stderr, "render_bench: no game level (%s); timing the crowded scene only\n", why.c_str());
        }
    }
    {
        auto crowd = std::make_unique<Stage>();
        crowd->name = "Crowd";
        crowd->engine = std::make_unique<mr::Engine>(mr::EngineOptions{false});
        const mr::bench::BenchLevelCounts counts = mr::bench::loadBenchLevel(*crowd->engine);
        crowd->rewind = [](mr::Engine& e) {
            if (mr::GameObject* player = e.findByPath("Player")) player->transform().setPosition({0, 0, 0});
        };
        crowd->contents = "a crowded scene: " + std::to_string(counts.meshes) + " mesh renderers, " +
                          std::to_string(counts.uiElements) + " UI elements, " + std::to_string(counts.triggers) + " trigger volumes";
        stages.push_back(std::move(crowd));
    }
    std::vector<double> firstFrameMs;
    for (auto& stage : stages) {
        const auto start = std::chrono::steady_clock::now();
        if (!openFrontend(*stage, options)) return 1;
        sceneFrame(*stage);
        glFinish();
        firstFrameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    Results results;
    Stage& first = *stages.front();
    benchmark::RegisterBenchmark("Frame/Empty", [&](benchmark::State& s) { runFrames(s, results, first, "Frame/Empty", emptyFrame, false); })
        ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
    for (auto& stage : stages) {
        Stage* st = stage.get();
        const std::string plain = "Frame/" + st->name;
        const std::string debug = "Frame/" + st->name + "DebugView";
        benchmark::RegisterBenchmark(plain.c_str(), [&results, st, plain](benchmark::State& s) { runFrames(s, results, *st, plain, sceneFrame, false); })
            ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(debug.c_str(), [&results, st, debug](benchmark::State& s) { runFrames(s, results, *st, debug, sceneFrame, true); })
            ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%dx%d, %d-sample multisampling, 3D view at %.3f, %s, video driver '%s', renderer '%s'\n", width,
                height, samples, static_cast<double>(first.frontend->renderScale()), asPlay ? "drawn as play draws" : "fixed frame size",
                first.frontend->window().driverName().c_str(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    for (std::size_t i = 0; i < stages.size(); ++i) {
        std::printf("%s: %s; first frame (window, shaders, fonts) %.0f ms\n", stages[i]->name.c_str(), stages[i]->contents.c_str(),
                    firstFrameMs[i]);
    }
    const auto empty = results.find("Frame/Empty");
    std::printf("%-22s %10s %10s %10s %12s %10s\n", "300 frames", "mean ms", "p99 ms", "max ms", "mean/empty", "cpu ms");
    for (const auto& [name, s] : results) {
        const double ratio = empty != results.end() && empty->second.meanMs > 0 ? s.meanMs / empty->second.meanMs : 0.0;
        std::printf("%-22s %10.3f %10.3f %10.3f %12.1f %10.3f\n", name.c_str(), s.meanMs, s.p99Ms, s.maxMs, ratio, s.cpuMs);
    }
    return 0;
}
