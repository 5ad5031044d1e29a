#pragma once
// Plays the gameplay screen as a player would, through the handlers its buttons call and nothing
// else: presses start once the racer stands at the start, switches to the form the zone ahead
// demands (only to numbers a decision zone allows), and presses next after a win or restart
// after a failure. It looks at the scene the way a player looks at the screen: where the racer
// is, what the roadside signs announce (a zone's form, where it starts, how long it is, whether
// it stops other forms), which form buttons are greyed out, which panel shows. It never reads a
// zone's own fields: if it wins, every zone is announced in time. What it does on the
// level-complete panel before next (the rewarded video of the coin multiplier) is up to the
// layer that knows that panel: see WonPanelPlayer.
#include "game/AvailableState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::game {

class GamePlay;
class ZoneSign;

// Plays the level-complete panel of a won level before the bot presses next.
class WonPanelPlayer {
public:
    virtual ~WonPanelPlayer() = default;
    // A level was won: its panel is up.
    virtual void begin() = 0;
    // Runs once per frame while the panel shows; true once next may be pressed.
    virtual bool act() = 0;
};

class AutoplayBot {
public:
    enum class Phase { NoLevel, Ready, Racing, Won, Failed };

    explicit AutoplayBot(Engine& engine) : engine_(engine) {}

    // Looks at the scene and presses what the moment calls for; run once per frame.
    void act();

    Phase phase() const { return phase_; }
    // Next (after a win) or restart (after a failure) has been pressed on this screen.
    bool endPressed() const { return endPressed_; }
    // Who plays the panel of a won level before next; none: next at once. Not owned.
    void setWonPanelPlayer(WonPanelPlayer* player) { wonPanel_ = player; }

    // How far ahead of the racer's front a zone starts to count (metres): one frame's travel.
    static constexpr float kLookahead = 0.4f;
    // The racer's half length along the track (its body is a sphere of this radius).
    static constexpr float kRadius = 0.5f;

private:
    // A zone as its sign announces it.
    struct Zone {
        float from = 0.0f;
        float to = 0.0f;
        AvailableState form = AvailableState::MAN;
        bool stops = false;
        const ZoneSign* sign = nullptr;
    };

    void openScreen(GamePlay& gameplay);
    void race(GamePlay& gameplay);
    const Zone* zoneAt(float z);

    Engine& engine_;
    GamePlay* screen_ = nullptr;  // the screen the zones below belong to
    int sceneHandle_ = 0;
    Phase phase_ = Phase::NoLevel;
    bool endPressed_ = false;
    bool panelBegun_ = false;
    WonPanelPlayer* wonPanel_ = nullptr;
    std::vector<Zone> zones_;  // sorted by start
    std::vector<float> reach_;  // for each zone, the furthest end of it and the zones before it
    std::size_t started_ = 0;   // zones that started by the last z asked for
};

}  // namespace mr::game
