/*
 * Starts the whole game inside the test process and drives it to the gameplay screen. The
 * constructor builds the engine, its sandbox platform and the components, then loads scene 0.
 * After that reachGameplay runs frames until the menu shows, presses play and waits again, all on
 * that same engine.
 */
#include "tests/menus/autoplay/GameLaunch.h"

#include "ads/AdsComponents.h"
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/scene/BuildList.h"
#include "game/constant.h"
#include "game/GameComponents.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "menus/mainmenu/MainMenu.h"
#include "menus/MenuComponents.h"
#include "services/ServicesComponents.h"
#include "tests/support/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace mr::menus::test {

namespace {

using mr::test::assetsDir;

}  // namespace

GameLaunch::GameLaunch(const std::filesystem::path& data, const nlohmann::json& patch, std::size_t logLines) {
    game::constant::restoreInitialValues();  // a new process starts from the initial shared state
    engine = std::make_unique<Engine>(EngineOptions{false, data, logLines});
    // Each frame counts as 1/60 s however long it really takes, so runs repeat.
    engine->setFrameClock(std::make_unique<FixedFrameClock>(1.0 / 60.0));
    engine->time().setSimulatedUtc(1735689600 /* 2025-01-01 */, 0);
    sdk::SandboxOptions options;
    std::string error;
    // The default scenario goes in first so that the caller's patch can override it.
    EXPECT_TRUE(sdk::mergeScenarioFile(options.scenario, (assetsDir() / "sandbox" / "default.json").string(), error)) << error;
    EXPECT_TRUE(sdk::mergeScenario(options.scenario, patch, error)) << error;
    options.dataDir = data;
    platform = &sdk::installSandboxPlatform(*engine, std::move(options));
    services::registerServicesComponents(*engine);
    ads::registerAdsComponents(*engine);
    game::registerGameComponents(*engine);
    registerMenuComponents(*engine);
    // Components are registered before any scene loads, since scenes are built from them.
    EXPECT_TRUE(installBuildList(*engine, assetsDir()));
    EXPECT_TRUE(engine->loadSceneNow(0));
}

GameLaunch::~GameLaunch() { engine.reset(); }  // the sandbox's worker goes with the engine

std::int64_t GameLaunch::coins() { return engine->prefs().GetInt(game::constant::coins, 0); }

// Returns false if either wait runs out after 15 s. `atMenu` may be empty; it runs before play is
// pressed and must leave the menu alive, because the pointer is used again afterwards.
bool GameLaunch::reachGameplay(const std::function<void()>& atMenu) {
    HeadlessRunner run(*engine);
    MainMenu* menu = nullptr;
    const bool menuShown = run.until(
        [&] {
            menu = engine->FindObjectOfType<MainMenu>();
            return menu && menu->isActiveAndEnabled();
        },
        15.0);
    if (!menuShown) return false;
    if (atMenu) atMenu();
    menu->PlaybtnPressed();
    return run.until(
        [] {
            // The registry and its screen can be null while the scene is changing, so both are
            // checked on each pass.
            game::GameManager* registry = game::GameManager::get();
            return registry && registry->gameplay && registry->gameplay->isActiveAndEnabled();
        },
        15.0);
}

}  // namespace mr::menus::test
