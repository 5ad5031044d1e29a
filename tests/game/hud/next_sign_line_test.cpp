// The next-sign line keeps what it read of the level's signs from frame to frame: it must still
// read right after everything that changes the answer. Level 7's bike lane sign stands at 30 and
// announces a zone from 80; the river's zone begins at 150; the racer's front is half a metre
// ahead of its centre.
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/ui/Text.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/PlayerController.h"
#include "game/track/ZoneSign.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace mr::game {
namespace {

class NextSignLine : public ::testing::Test {
public:  // the cases' changes reach the level through the fixture
    void SetUp() override {
        ASSERT_TRUE(scene.startRaceAt(test::kStreetLevel));
        run.step(2);
        // The racer stays where a case puts it; the HUD still reads every frame.
        e.time().setTimeScale(0.0f);
    }

    const std::string& line() const { return e.findByPath("Canvas/InnerPanel/NextSign")->GetComponent<Text>()->text; }
    void placeRacer(float z) {
        Transform& racer = GameManager::get()->playerController->transform();
        const glm::vec3 at = racer.position();
        racer.setPosition({at.x, at.y, z});
    }
    GameObject& bikeLaneSign() const {
        for (ZoneSign* sign : e.FindObjectsOfType<ZoneSign>()) {
            if (sign->form == AvailableState::CYCLE) return sign->gameObject();
        }
        throw std::runtime_error("level 7 has no bike lane sign");
    }
    ZoneSign& riverSign() const {
        for (ZoneSign* sign : e.FindObjectsOfType<ZoneSign>()) {
            if (sign->form == AvailableState::BOAT) return *sign;
        }
        throw std::runtime_error("level 7 has no river sign");
    }
    // Sets the sign's distance so that its zone starts at `z`.
    static void startZoneAt(ZoneSign& sign, float z) { sign.distance = z - sign.transform().position().z; }

    test::RealScene scene;
    Engine& e = *scene.engine;
    HeadlessRunner run{e};
};

TEST_F(NextSignLine, ReadsAnewWhateverChangedSinceTheFrameBefore) {
    struct Case {
        const char* what;
        std::function<void(NextSignLine&)> change;
        const char* text;
    };
    // Each case starts where the one before left the racer and the signs.
    const Case cases[] = {
        {"the racer before the bike lane", [](NextSignLine& t) { t.placeRacer(69.5f); }, "Next: Bicycle in 10 m"},
        {"the racer past the bike lane's start", [](NextSignLine& t) { t.placeRacer(80.5f); }, "Next: Boat in 69 m"},
        {"the racer put back, as a respawn does", [](NextSignLine& t) { t.placeRacer(69.5f); }, "Next: Bicycle in 10 m"},
        {"the sign moved 5 m on",
         [](NextSignLine& t) {
             Transform& sign = t.bikeLaneSign().transform();
             sign.setPosition(sign.position() + glm::vec3(0.0f, 0.0f, 5.0f));
         },
         "Next: Bicycle in 15 m"},
        {"the sign's distance changed", [](NextSignLine& t) { t.bikeLaneSign().GetComponent<ZoneSign>()->distance = 60.0f; },
         "Next: Bicycle in 25 m"},
        {"the sign's parent moved",
         [](NextSignLine& t) {
             Transform& level = t.bikeLaneSign().parent()->transform();
             level.setPosition(level.position() + glm::vec3(0.0f, 0.0f, 2.0f));
         },
         "Next: Bicycle in 27 m"},
        {"the sign destroyed", [](NextSignLine& t) { t.e.Destroy(t.bikeLaneSign()); }, "Next: Boat in 82 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        run.step(2);
        EXPECT_EQ(line(), c.text);
    }
}

// Signs that trade places along the track: the line names the zone that starts first, however
// the order came to change.
TEST_F(NextSignLine, NamesTheZoneThatStartsFirstWhenSignsTradePlaces) {
    struct Case {
        const char* what;
        std::function<void(NextSignLine&)> change;
        const char* text;  // null: whatever it says, as long as the next case reads right again
    };
    // Each case starts where the one before left the signs; the racer's front stays at 70.
    const Case cases[] = {
        {"as the level has them", [](NextSignLine&) {}, "Next: Bicycle in 10 m"},
        {"the river's zone brought before the bike lane's", [](NextSignLine& t) { startZoneAt(t.riverSign(), 75.0f); },
         "Next: Boat in 5 m"},
        {"the river's zone given a start that is not a number", [](NextSignLine& t) { t.riverSign().distance = std::nanf(""); }, nullptr},
        {"and put back", [](NextSignLine& t) { startZoneAt(t.riverSign(), 150.0f); }, "Next: Bicycle in 10 m"},
        {"the bike lane's sign moved beyond the river's zone",
         [](NextSignLine& t) {
             Transform& sign = t.bikeLaneSign().transform();
             sign.setPosition(sign.position() + glm::vec3(0.0f, 0.0f, 100.0f));
         },
         "Next: Boat in 80 m"},
        {"both zones starting at the same place, the river's through its distance",
         [](NextSignLine& t) { startZoneAt(t.riverSign(), 180.0f); }, nullptr},
        {"the river's zone one metre before the bike lane's again", [](NextSignLine& t) { startZoneAt(t.riverSign(), 179.0f); },
         "Next: Boat in 109 m"},
    };
    placeRacer(69.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        run.step(2);
        if (c.text) {
            EXPECT_EQ(line(), c.text);
        }
    }
}

TEST_F(NextSignLine, ARestartedLevelReadsItsSignsFromTheStart) {
    placeRacer(80.5f);
    run.step(1);
    ASSERT_EQ(line(), "Next: Boat in 69 m");
    GameManager::get()->gameplay->Restartbtn();
    const int before = e.scenes().GetActiveScene().handle;
    for (int frame = 0; frame < 600 && e.scenes().GetActiveScene().handle == before; ++frame) run.step(1);
    ASSERT_NE(e.scenes().GetActiveScene().handle, before) << "the level was never loaded again";
    run.step(10);
    GameManager::get()->gameplay->startbtnPressed();
    run.step(2);
    e.time().setTimeScale(0.0f);
    placeRacer(69.5f);
    run.step(1);
    EXPECT_EQ(line(), "Next: Bicycle in 10 m");
}

}  // namespace
}  // namespace mr::game
