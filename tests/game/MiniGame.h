#pragma once
// A small gameplay scene built in code: the registry, the screen controller with its panels,
// level objects with start points, characters with a body, motion, a controller and a few forms,
// and a long flat ground. Tests add zones, checkpoints and end volumes where they need them.
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"
#include "game/AvailableState.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace mr {
class BoxCollider;
}

namespace mr::game {
class GamePlay;
class GameManager;
class PlayerController;
class PlayerStates;
class CharacterMovement;
class LevelController;
class TriggerPlayer;
}  // namespace mr::game

namespace mr::game::test {

struct FormDef {
    std::string name;
    AvailableState kind = AvailableState::MAN;
    float startSpeed = 100.0f;
    float maxSpeed = 400.0f;
    float minSpeed = 50.0f;
    float changeTime = 1.0f;
    float decreasDuration = 0.5f;
};

// Form 0 MAN, 1 CAR, 2 BOAT, 3 SNOW_MOBILE, 4 TANK, 5 AIR_WING.
std::vector<FormDef> defaultForms();

struct MiniGameOptions {
    int levelCount = 2;
    int characterCount = 2;
    std::vector<FormDef> forms = defaultForms();
    bool useGravity = true;
};

class MiniGame {
public:
    explicit MiniGame(MiniGameOptions options = {});
    ~MiniGame();

    Engine& engine() { return *engine_; }
    HeadlessRunner& runner() { return runner_; }
    void step(int frames = 1) { runner_.step(frames); }
    // Steps until `seconds` of frame time have passed.
    void advance(double seconds) { runner_.advance(seconds); }

    GamePlay& gameplay() const;
    GameManager& registry() const;
    GameObject& object(const std::string& path) const;  // must exist
    bool active(const std::string& path) const;

    PlayerController& controller(int character = 0) const;
    CharacterMovement& movement(int character = 0) const;
    PlayerStates& form(int character, int formNo) const;
    GameObject& character(int character = 0) const;
    LevelController& level(int levelNo) const;

    // The number of the active form of `character`, -1 if none.
    int activeFormNumber(int character = 0) const;
    float speed(int character = 0) const;

    // A trigger box (centre, size) that demands `state`; under "Track".
    TriggerPlayer& addZone(const std::string& name, glm::vec3 center, glm::vec3 size, AvailableState state);
    // A trigger box carrying `tag` ("Finish", "failed"), or a checkpoint when `checkpointTo` is set.
    GameObject& addVolume(const std::string& name, glm::vec3 center, glm::vec3 size, const std::string& tag);
    GameObject& addCheckpoint(const std::string& name, glm::vec3 center, glm::vec3 size, glm::vec3 resetAt,
                              glm::vec3 resetEuler);

    // Reloads the scene (as the restart loading panel's loader would).
    void reload();

    std::size_t logMark() const { return engine_->log().next(); }
    std::vector<std::string> logLines(std::size_t from) const;

private:
    void build(Engine& e);

    MiniGameOptions options_;
    std::unique_ptr<Engine> engine_;
    HeadlessRunner runner_;
};

}  // namespace mr::game::test
