#pragma once
// Plays the gameplay screen as a player would, through the handlers its buttons call and nothing
// else: presses start once the racer stands at the start, switches to the form the zone ahead
// demands (only to numbers a decision zone allows), and presses next after a win or restart
// after a failure. It looks at the scene the way a player looks at the screen: where the racer
// is, which zones lie ahead and what they demand, which panel shows.
#include "game/AvailableState.h"

#include <cstdint>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::game {

class GamePlay;
class TriggerPlayer;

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
    struct Zone {
        float from = 0.0f;
        float to = 0.0f;
        TriggerPlayer* trigger = nullptr;
    };

    void openScreen(GamePlay& gameplay);
    void race(GamePlay& gameplay);
    const Zone* zoneAt(float z) const;
    // The number of the first form of `kind` that may be selected now, or -1.
    int formNumberFor(AvailableState kind, const Zone& zone) const;

    Engine& engine_;
    GamePlay* screen_ = nullptr;  // the screen the zones below belong to
    int sceneHandle_ = 0;
    Phase phase_ = Phase::NoLevel;
    bool endPressed_ = false;
    int formPresses_ = 0;
    std::vector<Zone> zones_;  // sorted by start
};

}  // namespace mr::game
