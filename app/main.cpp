#include "app/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"morphrace: a racing game where the racer turns into the vehicle each stretch of track demands"};
    CLI11_PARSE(app, argc, argv);

    std::printf("morphrace: no window front end yet; running the headless engine demo\n");
    mr::Engine engine;
    mr::installDemo(engine);
    if (!engine.loadSceneNow(0)) return 1;
    mr::HeadlessRunner runner(engine);
    runner.until([&] { return engine.quitRequested(); }, 10.0);
    std::printf("morphrace: demo finished after %lld frames (%.2f s of game time)\n",
                static_cast<long long>(engine.time().frameCount()), engine.time().time());
    return engine.quitRequested() ? 0 : 1;
}
