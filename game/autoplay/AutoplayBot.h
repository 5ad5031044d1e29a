#pragma once
// Plays the gameplay screen as a player would, through the handlers its buttons call and nothing
// else: presses start once the racer stands at the start, switches to the form the zone ahead
// demands (only to numbers a decision zone allows), and presses next after a win or restart
// after a failure. It looks at the scene the way a player looks at the screen: where the racer
// is, what the roadside signs announce (a zone's form, where it starts, how long it is, whether
// it stops other forms), which form buttons are greyed out, which panel shows. It never reads a
// zone's own fields: if it wins, every zone is announced in time.
#include "game/AvailableState.h"

#include <cstdint>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::game {

class GamePlay;
class ZoneSign;

class AutoplayBot {
public:
    enum class Phase { NoLevel, Ready, Racing, Won, Failed };

    explicit AutoplayBot(Engine& engine) : engine_(engine) {}

    // Looks at the scene and presses what the moment calls for; run once per frame.
    void act();

    Phase phase() const { return phase_; }
    // Presses of form buttons since the screen opened.
    int formPresses() const { return formPresses_; }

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
    const Zone* zoneAt(float z) const;

    Engine& engine_;
    GamePlay* screen_ = nullptr;  // the screen the zones below belong to
    int sceneHandle_ = 0;
    Phase phase_ = Phase::NoLevel;
    bool endPressed_ = false;
    int formPresses_ = 0;
    std::vector<Zone> zones_;  // sorted by start
};

}  // namespace mr::game
