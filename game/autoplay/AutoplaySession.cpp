/*
 * Drives the bot and the engine in lockstep to play a number of levels and report each one. A
 * level alternates one bot action with one engine frame until the screen's end flag is set or game
 * time runs out; the result is then reported, the panel is left, and the next scene is awaited.
 * The screen is looked up again after each frame, because a frame may replace it.
 */
#include "game/autoplay/AutoplaySession.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"

#include <cstdio>

namespace mr::game {

namespace {

GamePlay* liveScreen() {
    GameManager* registry = GameManager::get();
    GamePlay* gameplay = registry ? registry->gameplay.get() : nullptr;
    return gameplay && gameplay->isActiveAndEnabled() ? gameplay : nullptr;
}

}  // namespace

AutoplaySession::AutoplaySession(Engine& engine, int gameplayScene, AutoplayOptions options)
    : engine_(engine), gameplayScene_(gameplayScene), options_(options), bot_(engine) {}

// Success needs a changed scene handle as well as a live screen, since the screen just played can
// still be live after the press.
bool AutoplaySession::waitForScreen() {
    const int before = engine_.scenes().GetActiveScene().handle;
    const double deadline = engine_.time().unscaledTime() + options_.reloadWait;
    bool reopened = false;
    for (;;) {
        const bool fresh = engine_.scenes().GetActiveScene().handle != before;
        if (fresh && liveScreen()) return true;
        if (engine_.time().unscaledTime() >= deadline) {
            // The deadline is not moved after the scene is opened here, so that load gets one more
            // frame to show a live screen before the wait gives up.
            if (reopened) break;
            // The loading panel has no loader to open the scene: do what it would do.
            engine_.log().info("Autoplay: nothing opened the gameplay scene; opening it");
            engine_.scenes().LoadScene(gameplayScene_);
            reopened = true;
        }
        engine_.runFrame();
    }
    engine_.log().error("Autoplay: the gameplay scene did not open");
    return false;
}

// After a failure the first bot action presses restart, so this returns without running a frame.
// After a win it repeats action and frame until the panel player is done. The limit uses unscaled
// time, so it still runs out when game time is slowed or stopped.
bool AutoplaySession::leavePanel(GamePlay& screen) {
    const double deadline = engine_.time().unscaledTime() + options_.panelWait;
    for (;;) {
        bot_.act();
        if (bot_.endPressed()) return true;
        if (engine_.time().unscaledTime() >= deadline) {
            char line[96];
            std::snprintf(line, sizeof line, "Autoplay: the level-complete panel kept the bot for %.1f s; pressing next",
                          options_.panelWait);
            engine_.log().warning(line);
            screen.nextbtnpressed();
            return true;
        }
        engine_.runFrame();
        // Compares addresses only, so a screen that has gone is not touched before the return.
        if (liveScreen() != &screen) {
            engine_.log().error("Autoplay: the gameplay screen closed on the level-complete panel");
            return false;
        }
    }
}

bool AutoplaySession::play(int levels, const std::function<void(const LevelResult&)>& onLevel,
                           const std::function<void(const LevelResult&)>& onLeft) {
    // A gameplay scene that is already open is played as it stands, without a reload.
    if (!liveScreen() || engine_.scenes().GetActiveScene().buildIndex != gameplayScene_) {
        if (!engine_.loadSceneNow(gameplayScene_) || !liveScreen()) {
            engine_.log().error("Autoplay: the gameplay scene did not open");
            return false;
        }
    }
    for (int played = 0; played < levels; ++played) {
        GamePlay* screen = liveScreen();
        if (!screen) return false;
        LevelResult result;
        result.level = screen->levelNo;
        const double start = engine_.time().time();
        const std::int64_t startFrame = engine_.time().frameCount();
        // The flag is tested straight after each frame, before the bot acts again, so onLevel sees
        // the end panel with next or restart not yet pressed.
        while (!screen->once) {
            if (engine_.time().time() - start > options_.levelTimeLimit) {
                result.timedOut = true;
                break;
            }
            bot_.act();
            engine_.runFrame();
            if (liveScreen() != screen) {
                engine_.log().error("Autoplay: the gameplay screen closed during a level");
                return false;
            }
        }
        // The end flag is set for wins and failures alike; the active level-complete panel is what
        // tells a win.
        result.won = !result.timedOut && screen->levelCompletePanel && screen->levelCompletePanel->activeInHierarchy();
        result.gameSeconds = engine_.time().time() - start;
        result.frames = engine_.time().frameCount() - startFrame;
        result.storedLevel = engine_.prefs().GetInt(constant::unlockLevel, 0);
        result.notSaved = engine_.prefs().saveProblem();
        if (onLevel) onLevel(result);
        // A timed-out level has no end panel for the bot to act on, so restart is pressed
        // directly.
        if (result.timedOut) {
            screen->Restartbtn();
        } else if (!leavePanel(*screen)) {  // next after a win, restart after a failure
            return false;
        }
        if (onLeft) onLeft(result);
        // Clearing the request lets a later play() run its full count.
        if (stopRequested_) {
            stopRequested_ = false;
            return true;
        }
        // No wait follows the last level: with levels = 3 it happens after the first and second,
        // and play() returns once the third has been left.
        if (played + 1 < levels && !waitForScreen()) return false;
    }
    return true;
}

}  // namespace mr::game
