// Frame time of the window front end: 300 frames of a level-sized scene at 1280x720, drawn off
// screen (SDL's offscreen driver without a display), against an empty frame (clear and swap) in
// the same run. Each frame is timed to the end of its GPU work (glFinish), so the mean and the
// 99th percentile are what a player's frame would cost. The engine's own frame is not timed.
//
//   render_bench [--width W] [--height H] [--samples N] [google benchmark flags]
#include "bench/render/BenchLevel.h"

#include "render/Frontend.h"

#include "engine/core/Engine.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

struct Bench {
    mr::Engine* engine = nullptr;
    mr::Frontend* frontend = nullptr;
    std::map<std::string, FrameStats> results;  // the last run of each benchmark
};

using FrameFn = void (*)(Bench&);

void emptyFrame(Bench& b) {
    const glm::ivec2 size = b.frontend->window().drawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    b.frontend->window().swap();
}

void levelFrame(Bench& b) {
    b.frontend->render();
    b.frontend->present();
}

void runFrames(benchmark::State& state, Bench& b, const char* name, FrameFn frame, bool debugView) {
    // Every run drives the same stretch of track, so the runs draw the same things.
    if (mr::GameObject* player = b.engine->findByPath("Player")) player->transform().setPosition({0, 0, 0});
    b.frontend->setDebugView(debugView);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        b.engine->runFrame();
        frame(b);
    }
    glFinish();
    std::vector<double> times;
    times.reserve(kFrames);
    for (auto _ : state) {
        b.engine->runFrame();  // moves the car and the camera; not part of the drawing cost
        const auto start = std::chrono::steady_clock::now();
        frame(b);
        glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
    }
    const FrameStats s = statsOf(times);
    state.counters["mean_ms"] = s.meanMs;
    state.counters["p99_ms"] = s.p99Ms;
    state.counters["max_ms"] = s.maxMs;
    b.results[name] = s;
    b.frontend->setDebugView(false);
}

int intFlag(int& argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        const int value = std::atoi(argv[i + 1]);
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        return value;
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int width = intFlag(argc, argv, "--width", 1280);
    const int height = intFlag(argc, argv, "--height", 720);
    const int samples = intFlag(argc, argv, "--samples", 4);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    mr::Engine engine(mr::EngineOptions{false});
    const mr::bench::BenchLevelCounts counts = mr::bench::loadBenchLevel(engine);

    mr::FrontendOptions options;
    options.window.title = "morphrace render bench";
    options.window.width = width;
    options.window.height = height;
    options.window.visible = false;
    options.window.resizable = false;
    options.window.vsync = false;  // a frame must not wait for the screen's refresh
    options.window.offscreenWithoutDisplay = true;
    options.frameSize = glm::ivec2(width, height);
    options.samples = samples;
    const auto openStart = std::chrono::steady_clock::now();
    std::unique_ptr<mr::Frontend> frontend = mr::Frontend::open(engine, options);
    if (!frontend) {
        for (const auto& line : engine.log().since(0)) std::fprintf(stderr, "%s\n", line.text.c_str());
        return 1;
    }
    frontend->render();
    frontend->present();
    glFinish();
    const double firstFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - openStart).count();

    Bench b{&engine, frontend.get(), {}};
    benchmark::RegisterBenchmark("Frame/Empty", [&b](benchmark::State& s) { runFrames(s, b, "Frame/Empty", emptyFrame, false); })
        ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Frame/Level", [&b](benchmark::State& s) { runFrames(s, b, "Frame/Level", levelFrame, false); })
        ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Frame/LevelDebugView", [&b](benchmark::State& s) { runFrames(s, b, "Frame/LevelDebugView", levelFrame, true); })
        ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%dx%d, %d-sample multisampling, video driver '%s', renderer '%s'\n", width, height, samples,
                frontend->window().driverName().c_str(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("level: %d mesh renderers, %d UI elements, %d trigger volumes; first frame (window, shaders, fonts) %.0f ms\n",
                counts.meshes, counts.uiElements, counts.triggers, firstFrameMs);
    const auto empty = b.results.find("Frame/Empty");
    std::printf("%-22s %10s %10s %10s %12s\n", "frames of 300", "mean ms", "p99 ms", "max ms", "mean/empty");
    for (const auto& [name, s] : b.results) {
        const double ratio = empty != b.results.end() && empty->second.meanMs > 0 ? s.meanMs / empty->second.meanMs : 0.0;
        std::printf("%-22s %10.3f %10.3f %10.3f %12.1f\n", name.c_str(), s.meanMs, s.p99Ms, s.maxMs, ratio);
    }
    return 0;
}
