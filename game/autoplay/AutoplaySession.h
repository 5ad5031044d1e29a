#pragma once
// Plays levels of the gameplay scene one after another without a window: the bot presses the
// buttons, the engine runs frame by frame, and each level that ends (won, failed, or given up
// after a time limit) is reported with its game time and frames.
#include "game/autoplay/AutoplayBot.h"

#include <cstdint>
#include <functional>
#include <string>

namespace mr {
class Engine;
}

namespace mr::game {

class GamePlay;

struct LevelResult {
    int level = 0;         // the level number played
    bool won = false;
    bool timedOut = false; // neither won nor failed within the limit; the bot restarted it
    double gameSeconds = 0.0;  // scaled time from the screen opening to the end
    std::int64_t frames = 0;
    int storedLevel = 0;   // "unlocklevel" right after the end
    std::string notSaved;  // why progress is not being stored; empty when it is
};

struct AutoplayOptions {
    // Game time after which a level counts as failed and is restarted.
    double levelTimeLimit = 300.0;
    // Real frame time after a next or restart press in which the panel's loader must have opened
    // the scene again; after that the session opens it as the loader would.
    double reloadWait = 3.0;
    // Real frame time the bot may spend on a won level's panel (its won-panel player); after
    // that the session presses next for it.
    double panelWait = 120.0;
};

class AutoplaySession {
public:
    // `gameplayScene` is the build index of the gameplay scene.
    AutoplaySession(Engine& engine, int gameplayScene, AutoplayOptions options = {});

    // Opens the gameplay scene and plays until `levels` levels have ended. `onLevel` hears of
    // each as it ends, with the engine stopped right there (after the frame that ended it);
    // `onLeft` once the bot has pressed next or restart on its panel, before the scene reloads.
    // False (with a log line) if the scene never opened or did not come back after a level.
    bool play(int levels, const std::function<void(const LevelResult&)>& onLevel,
              const std::function<void(const LevelResult&)>& onLeft = {});

    AutoplayBot& bot() { return bot_; }
    // Ends play() after the level being reported, before the scene opens again (from onLeft).
    void stop() { stopRequested_ = true; }

private:
    bool waitForScreen();
    // Runs frames until the bot has pressed next or restart on `screen`'s panel.
    bool leavePanel(GamePlay& screen);

    Engine& engine_;
    int gameplayScene_;
    AutoplayOptions options_;
    AutoplayBot bot_;
    bool stopRequested_ = false;
};

}  // namespace mr::game
