/*
 * Builds a small gameplay scene in code and gives tests short ways to reach its parts. The
 * constructor resets the global constants, registers the game's components and loads the scene
 * through a build list whose one entry calls build; a later reload runs the same function again.
 * The accessors look objects up by path on each call, so they find the current scene's objects,
 * and the names given in build must stay in step with those paths. Zones, volumes and checkpoints
 * are added afterwards under the Track object that build creates.
 */
#include "tests/game/MiniGame.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/constant.h"
#include "game/forms/PlayerStates.h"
#include "game/GameComponents.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/player/CharacterMovement.h"
#include "game/player/PlayerController.h"
#include "game/track/checkPoints.h"
#include "game/track/TriggerPlayer.h"
#include "tests/support/LogProbe.h"

#include <stdexcept>

namespace mr::game::test {

// The order matters when this list is used for a character: build adds the forms in turn, so the
// position becomes the form number, from Man as 0 to AirWing as 5.
std::vector<FormDef> defaultForms() {
    return {
        {"Man", AvailableState::MAN, 100, 250, 50, 1.0f, 0.5f},
        {"Car", AvailableState::CAR, 150, 600, 100, 1.0f, 0.5f},
        {"Boat", AvailableState::BOAT, 120, 500, 80, 1.0f, 0.5f},
        {"SnowMobile", AvailableState::SNOW_MOBILE, 120, 500, 80, 1.0f, 0.5f},
        {"Tank", AvailableState::TANK, 80, 300, 40, 1.0f, 0.5f},
        {"AirWing", AvailableState::AIR_WING, 150, 700, 100, 1.0f, 0.5f},
    };
}

namespace {
// The same names are looked up again in build to fill GamePlay's panel fields, so a rename has to
// be made in both places.
const char* const kPanels[] = {"InnerPanel",    "StartPanel",   "PausePanel",         "LevelCompletePanel",
                               "LevelFailedPanel", "LoadingPanel", "RestartLoadingPanel"};
}

MiniGame::MiniGame(MiniGameOptions options)
    : options_(std::move(options)), engine_(std::make_unique<Engine>(EngineOptions{false})), runner_(*engine_) {
    // The constants are global and outlive a single MiniGame. They are restored before the scene
    // loads, so values left by an earlier test cannot affect it. The level count is set
    // afterwards, as restoring would undo it.
    constant::restoreInitialValues();
    constant::totallevel = 2;  // the mini scene holds two levels
    registerGameComponents(*engine_);
    // The callback holds on to this object and runs on every load of scene 0, not only on the
    // first one below.
    engine_->scenes().setBuildList({{"Gameplay", [this](Engine& e) {
                                         build(e);
                                         return true;
                                     }}});
    if (!engine_->loadSceneNow(0)) throw std::runtime_error("mini gameplay scene did not load");
}

MiniGame::~MiniGame() = default;

// Creates the objects and wires their references by hand. Panels, levels, characters and forms all
// start inactive; switching them on is left to the game code or the test.
void MiniGame::build(Engine& e) {
    GameObject& registryObject = e.createObject("Registry");
    auto* registry = registryObject.AddComponent<GameManager>();

    GameObject& ui = e.createObject("UI");
    for (const char* name : kPanels) e.createObject(name, &ui).SetActive(false);

    GameObject& screen = e.createObject("GamePlay");
    auto* gameplay = screen.AddComponent<GamePlay>();
    registry->gameplay.reset(gameplay);
    auto panel = [&](const char* name) { return WeakRef<GameObject>(ui.findChild(name)); };
    gameplay->innerPanel = panel("InnerPanel");
    gameplay->startPanel = panel("StartPanel");
    gameplay->pausePanel = panel("PausePanel");
    gameplay->levelCompletePanel = panel("LevelCompletePanel");
    gameplay->levelFailedPanel = panel("LevelFailedPanel");
    gameplay->loadingPanel = panel("LoadingPanel");
    gameplay->restartLoadingPanel = panel("RestartLoadingPanel");

    GameObject& ground = e.createObject("Ground");
    // The box is 1 high and centred at y = -0.5, so its top is at y = 0. Along z it runs from -50
    // to 550, which includes the characters' waiting place at z = -20.
    ground.transform().setPosition({0.0f, -0.5f, 250.0f});
    ground.AddComponent<BoxCollider>()->size = {20.0f, 1.0f, 600.0f};
    e.createObject("Track");

    GameObject& levels = e.createObject("Levels");
    // An empty entry at index 0 makes the index equal the level number: levels[1] is Level1.
    gameplay->levels.emplace_back(nullptr);
    for (int n = 1; n <= options_.levelCount; ++n) {
        GameObject& level = e.createObject("Level" + std::to_string(n), &levels);
        level.SetActive(false);
        GameObject& start = e.createObject("Start", &level);
        // The starts lie 3 units apart, Level1 at x = 0 and Level2 at x = 3, so a character's
        // position tells which level placed it.
        start.transform().setPosition({static_cast<float>(n - 1) * 3.0f, 0.5f, 0.0f});
        auto* controller = level.AddComponent<LevelController>();
        controller->Startposition.reset(&start);
        gameplay->levels.emplace_back(&level);
    }

    GameObject& characters = e.createObject("Characters");
    for (int c = 0; c < options_.characterCount; ++c) {
        GameObject& body = e.createObject("Character" + std::to_string(c), &characters);
        body.SetActive(false);
        body.setTag("Player");
        // With a sphere of radius 0.5, a centre at y = 0.5 just touches the ground's top, so the
        // body neither drops nor starts inside it.
        body.transform().setPosition({0.0f, 0.5f, -20.0f});
        auto* rb = body.AddComponent<Rigidbody>();
        rb->useGravity = options_.useGravity;
        rb->freezeRotation = true;
        rb->mass = 20.0f;
        body.AddComponent<SphereCollider>()->radius = 0.5f;
        auto* movement = body.AddComponent<CharacterMovement>();
        movement->rb.reset(rb);
        auto* controller = body.AddComponent<PlayerController>();
        for (const FormDef& entry : options_.forms) {
            GameObject& formObject = e.createObject(entry.name, &body);
            formObject.SetActive(false);
            auto* form = formObject.AddComponent<PlayerStates>();
            form->Current_Player = entry.kind;
            // All forms of a character share its one movement component and rigidbody, so a change
            // of form acts on the same moving body.
            form->cm.reset(movement);
            form->rb.reset(rb);
            form->startSpeed = entry.startSpeed;
            form->maxSpeed = entry.maxSpeed;
            form->minSpeed = entry.minSpeed;
            form->changeTime = entry.changeTime;
            form->decreasDuration = entry.decreasDuration;
            controller->totalPlayer.emplace_back(form);
        }
        // Unlike levels, this list has no empty first entry: players[0] is Character0.
        gameplay->players.emplace_back(&body);
    }
}

GamePlay& MiniGame::gameplay() const { return *object("GamePlay").GetComponent<GamePlay>(); }
GameManager& MiniGame::registry() const { return *object("Registry").GetComponent<GameManager>(); }

// Throws with the path in the message instead of returning null, so a mistyped name fails at once.
// The typed accessors above and below go through here.
GameObject& MiniGame::object(const std::string& path) const {
    GameObject* o = engine_->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

// Parents count too: an object that is switched on itself but sits under an inactive parent is
// reported as not active.
bool MiniGame::active(const std::string& path) const { return object(path).activeInHierarchy(); }

GameObject& MiniGame::character(int c) const { return object("Characters/Character" + std::to_string(c)); }
PlayerController& MiniGame::controller(int c) const { return *character(c).GetComponent<PlayerController>(); }
CharacterMovement& MiniGame::movement(int c) const { return *character(c).GetComponent<CharacterMovement>(); }

// A form number outside the list makes at() throw std::out_of_range.
PlayerStates& MiniGame::form(int c, int formNo) const {
    return *controller(c).totalPlayer.at(static_cast<std::size_t>(formNo)).get();
}

LevelController& MiniGame::level(int n) const {
    return *object("Levels/Level" + std::to_string(n)).GetComponent<LevelController>();
}

// Returns the index of the one active form, -1 if none is active and -2 if there are several. With
// forms 0 and 4 both on, found is 0 when the loop reaches 4, and -2 comes back. It reads each
// form's own switch, so the answer does not depend on whether the character itself is active.
int MiniGame::activeFormNumber(int c) const {
    const auto& forms = controller(c).totalPlayer;
    int found = -1;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (forms[i] && forms[i]->gameObject().activeSelf()) {
            if (found != -1) return -2;  // more than one: never allowed
            found = static_cast<int>(i);
        }
    }
    return found;
}

float MiniGame::speed(int c) const { return movement(c).moveSpeed; }

// A trigger box, so bodies pass through it instead of being stopped. build makes no zones, so a
// test that reloads the scene has to add its zones again.
TriggerPlayer& MiniGame::addZone(const std::string& name, glm::vec3 center, glm::vec3 size, AvailableState state) {
    GameObject& zone = engine_->createObject(name, &object("Track"));
    zone.transform().setPosition(center);
    auto* box = zone.AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    auto* trigger = zone.AddComponent<TriggerPlayer>();
    trigger->state = state;
    return *trigger;
}

GameObject& MiniGame::addVolume(const std::string& name, glm::vec3 center, glm::vec3 size, const std::string& tag) {
    GameObject& volume = engine_->createObject(name, &object("Track"));
    volume.setTag(tag);
    volume.transform().setPosition(center);
    auto* box = volume.AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return volume;
}

GameObject& MiniGame::addCheckpoint(const std::string& name, glm::vec3 center, glm::vec3 size, glm::vec3 resetAt,
                                    glm::vec3 resetEuler) {
    GameObject& volume = addVolume(name, center, size, "Untagged");
    GameObject& reset = engine_->createObject("Reset", &volume);
    reset.transform().setPosition(resetAt);
    reset.transform().setEulerAngles(resetEuler);
    // The checkpoint refers to the Reset object and not to a copy of its numbers, so a test can
    // move that object later to change where players are put back.
    volume.AddComponent<checkPoints>()->resetPosition.reset(&reset);
    return volume;
}

// The constants are not restored here, unlike in the constructor, so values changed by the game
// carry over into the new scene. build creates new objects, so references fetched before the call
// must be fetched again.
void MiniGame::reload() {
    engine_->scenes().LoadScene(0);
    step();
}

std::vector<std::string> MiniGame::logLines(std::size_t from) const { return mr::test::LogProbe(engine_->log()).lines(from); }

}  // namespace mr::game::test
