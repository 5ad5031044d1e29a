#pragma once
// The way from launch to a level, played as a player plays it: wait while the splash bar fills
// until the main menu shows, press its play button (through the handler the button calls), and
// wait while the menu's loading panel fills until the gameplay screen is open.
namespace mr {
class Engine;
}

namespace mr::menus {

struct MenuAutoplayResult {
    bool reachedMenu = false;
    bool reachedGameplay = false;
    double menuAt = 0.0;      // real seconds since launch when the menu showed
    double gameplayAt = 0.0;  // real seconds since launch when the gameplay screen opened
};

// Runs frames until the gameplay screen is open, at most `maxSeconds` of real frame time for each
// of the two waits. Logs what it does; an error line if a wait runs out.
MenuAutoplayResult playIntoGameplay(Engine& engine, double maxSeconds = 10.0);

}  // namespace mr::menus
