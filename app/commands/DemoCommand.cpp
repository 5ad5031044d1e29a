// `morphrace demo`: the headless demo of the engine.
#include "app/Launch.h"
#include "app/commands/CommandTable.h"
#include "app/commands/Commands.h"
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"

#include <cstdio>
#include <memory>

namespace mr::app {

void addDemoCommand(CommandTable& table) {
    auto options = std::make_shared<LaunchOptions>();
    CLI::App& cmd = table.add("demo", "Run the headless engine demo", [options] {
        // The demo's scenes follow the game's in the build list, so it names its first one.
        LaunchOptions o = *options;
        if (o.scene.empty()) o.scene = "Demo";
        auto settings = checkLaunchOptions(o, "demo");
        if (!settings) return 2;
        std::printf("morphrace: no window front end yet; running the headless engine demo\n");
        auto engine = launch(*settings, "demo");
        if (!engine) return 2;
        if (!engine->scenes().GetActiveScene().isValid()) return 1;
        HeadlessRunner runner(*engine);
        runner.until([&] { return engine->quitRequested(); }, 10.0);
        std::printf("morphrace: demo finished after %lld frames (%.2f s of game time)\n",
                    static_cast<long long>(engine->time().frameCount()), engine->time().time());
        return engine->quitRequested() ? 0 : 1;
    });
    addLaunchOptions(cmd, *options);
}

}  // namespace mr::app
