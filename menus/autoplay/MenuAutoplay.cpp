/*
 * Runs engine frames until a condition holds, twice over: first for an enabled main menu, then for
 * an active gameplay screen, with the menu's play handler called in between. A wait that runs out
 * logs an error and returns early, so the result keeps what was reached so far and its later
 * fields stay false and zero.
 */
#include "menus/autoplay/MenuAutoplay.h"

#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "menus/mainmenu/MainMenu.h"

#include <cstdio>
#include <string>

namespace mr::menus {

namespace {

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

// The registry and its screen are looked up again on every call, since either may not exist yet
// while frames run; a missing one counts as not open.
bool gameplayOpen() {
    game::GameManager* registry = game::GameManager::get();
    game::GamePlay* screen = registry ? registry->gameplay.get() : nullptr;
    return screen && screen->isActiveAndEnabled();
}

}  // namespace

MenuAutoplayResult playIntoGameplay(Engine& engine, double maxSeconds) {
    MenuAutoplayResult result;
    HeadlessRunner runner(engine);
    // Filled by the wait's condition below, so it may be dereferenced only once that wait has
    // succeeded.
    MainMenu* menu = nullptr;
    result.reachedMenu = runner.until(
        [&] {
            menu = engine.FindObjectOfType<MainMenu>();
            return menu && menu->isActiveAndEnabled();
        },
        maxSeconds);
    if (!result.reachedMenu) {
        engine.log().error("Autoplay: the main menu did not show within " + seconds(maxSeconds) + " s");
        return result;
    }
    result.menuAt = engine.time().realtimeSinceStartup();
    engine.log().info("Autoplay: main menu after " + seconds(result.menuAt) + " s; pressing play");
    menu->PlaybtnPressed();
    result.reachedGameplay = runner.until(gameplayOpen, maxSeconds);
    if (!result.reachedGameplay) {
        engine.log().error("Autoplay: the gameplay screen did not open within " + seconds(maxSeconds) + " s of pressing play");
        return result;
    }
    result.gameplayAt = engine.time().realtimeSinceStartup();
    engine.log().info("Autoplay: gameplay screen after " + seconds(result.gameplayAt) + " s");
    return result;
}

}  // namespace mr::menus
