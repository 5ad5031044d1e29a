// Track zones, decision zones, checkpoints and the end volumes, through real trigger contacts of
// the physics world: the character stands in (or is moved through) volumes placed around it.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Preferences.h"
#include "game/constant.h"
#include "game/forms/PlayerStates.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/player/CharacterMovement.h"
#include "game/player/PlayerController.h"
#include "game/track/TriggerPlayer.h"
#include "tests/game/MiniGame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mr::game {
namespace {

using test::MiniGame;

// The character rests at its level's start point, (0, 0.5, 0), its opening tweens over; the race
// has not started, so only the zones change its speed.
struct Zones : ::testing::Test {
    Zones() { g.advance(1.5); }
    // Sets the position directly, then runs two steps so that the physics world can report the
    // contacts entered and left at the new place before the test looks at their effect.
    void moveCharacterTo(glm::vec3 p) {
        g.character().transform().setPosition(p);
        g.step(2);
    }
    // Counts the log lines since mark that equal line in full; a line that merely contains the
    // text does not count.
    int count(std::size_t mark, const std::string& line) const {
        const auto lines = g.logLines(mark);
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    MiniGame g;
};

// One zone demands the car and names the man as unwanted. Each form starts from the speed the one
// before it left, so the boat has to come down to its minimum of 80, the man goes to 0 although
// his own minimum is 50, and the car has to climb from there to its maximum of 600.
TEST_F(Zones, TheDemandedFormSpeedsUpAnotherSlowsDownAndTheUnwantedOneStops) {
    struct Case {
        int form;
        float expected;
        const char* line;  // logged on every step, or null
    };
    // Forms: 0 MAN (max 250, min 50), 1 CAR (max 600, min 100), 2 BOAT (min 80).
    const Case cases[] = {{2, 80.0f, "Decrease Speed"}, {0, 0.0f, nullptr}, {1, 600.0f, "Increase Speed"}};
    TriggerPlayer& road = g.addZone("Road", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, AvailableState::CAR);
    road.notRequired = AvailableState::MAN;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        g.gameplay().Change_Players(c.form);
        // The mark is taken after the form change, so only lines written during the four seconds
        // below are counted.
        const auto mark = g.logMark();
        g.advance(4.0);
        EXPECT_NEAR(g.speed(), c.expected, 1.0f);
        // 4.0 / 0.02 gives 200 physics steps. The line must appear 198 to 202 times, so it is
        // still logged on steps where the speed has already reached its limit.
        const int steps = static_cast<int>(4.0 / 0.02);
        if (c.line) {
            EXPECT_NEAR(count(mark, c.line), steps, 2);
        } else {
            EXPECT_EQ(count(mark, "Increase Speed") + count(mark, "Decrease Speed"), 0);
        }
    }
}

TEST_F(Zones, AStoppingZoneHoldsEveryOtherFormUntilTheDemandedOneArrives) {
    TriggerPlayer& wall = g.addZone("Wall", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, AvailableState::TANK);
    wall.isStop = true;
    // These are all the forms but 4, the tank that the zone demands.
    for (int formNo : {0, 1, 2, 3, 5}) {
        g.gameplay().Change_Players(formNo);
        g.advance(1.2);  // past the start tween
        // The speed is read after each of ten steps in a row, so a zone that lets the form move
        // between two stops would fail here, where one reading at the end could miss it.
        for (int i = 0; i < 10; ++i) {
            g.step();
            EXPECT_EQ(g.speed(), 0.0f) << "form " << formNo;
        }
    }
    // Only the form changes; the test neither moves the character nor touches the zone, so the
    // stop has to lift while the contact lasts.
    g.gameplay().Change_Players(4);
    g.advance(3.0);
    EXPECT_NEAR(g.speed(), 300.0f, 1.0f);
}

TEST_F(Zones, ADecisionZoneLimitsTheFormButtonsWhileThePlayerIsInside) {
    TriggerPlayer& fork = g.addZone("Fork", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, AvailableState::BOAT);
    fork.isJustDecideTowhichType = true;
    fork.requiredPlayer = {2, 5};
    g.step(2);
    EXPECT_TRUE(constant::isStopTochangeRequired);
    EXPECT_EQ(constant::currentplaynumbertoenable, (std::vector<std::int32_t>{2, 5}));
    // Form 3 is not in {2, 5}, so the press is refused and the car, form 1, stays active; form 5
    // is in the list and is accepted.
    g.gameplay().Change_Players(3);
    EXPECT_EQ(g.activeFormNumber(), 1);
    g.gameplay().Change_Players(5);
    EXPECT_EQ(g.activeFormNumber(), 5);
    moveCharacterTo({0.0f, 0.5f, 20.0f});
    EXPECT_FALSE(constant::isStopTochangeRequired);
    EXPECT_EQ(constant::currentplaynumbertoenable, (std::vector<std::int32_t>{2, 5})) << "the list stays";
    // The list still lacks 3, yet the change goes through: the flag alone decides whether the list
    // applies.
    g.gameplay().Change_Players(3);
    EXPECT_EQ(g.activeFormNumber(), 3);
}

// The zone lies 40 units ahead of the character, who never touches it. The crate enters and leaves
// in its place, which separates the two rules: what happens inside depends on who is there, what
// happens on leaving does not.
TEST_F(Zones, AnythingLeavingAZoneSlowsThePlayerAndOnlyThePlayerIsJudgedInside) {
    g.addZone("Snow", {0.0f, 1.0f, 40.0f}, {4.0f, 2.0f, 4.0f}, AvailableState::SNOW_MOBILE);
    GameObject& crate = g.engine().createObject("Crate", &g.object("Track"));
    crate.transform().setPosition({0.0f, 0.5f, 40.0f});
    // Without gravity the crate stays where the test puts it; a fall out of the volume would count
    // as leaving.
    crate.AddComponent<Rigidbody>()->useGravity = false;
    crate.AddComponent<SphereCollider>()->radius = 0.4f;
    // 400 lies between the car's minimum of 100 and its maximum of 600, so a change in either
    // direction shows.
    g.movement().moveSpeed = 400.0f;
    auto mark = g.logMark();
    g.advance(1.0);
    EXPECT_EQ(g.speed(), 400.0f) << "an untagged body inside decides nothing";
    EXPECT_EQ(count(mark, "Decrease Speed"), 0);
    mark = g.logMark();
    // At z = 80 the crate is clear of the zone around z = 40. Its exit is logged once and drops
    // the speed from 400 to 100.
    crate.transform().setPosition({0.0f, 0.5f, 80.0f});
    g.advance(1.0);
    EXPECT_EQ(count(mark, "Revert Speed"), 1);
    EXPECT_FLOAT_EQ(g.speed(), 100.0f) << "the car's minimum";
}

TEST_F(Zones, TheFirstEndVolumeTouchedEndsTheLevel) {
    struct Case {
        const char* what;
        std::vector<const char*> volumes;
        bool won;
    };
    const Case cases[] = {
        {"finish twice", {"Finish", "Finish2"}, true},
        {"failed after finish", {"Finish", "Pit"}, true},
        {"finish after failed", {"Pit", "Finish"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The end of a level is decided once, so each case needs a level that has not ended yet;
        // the volumes are added again after the reload.
        g.reload();
        g.step(10);
        g.gameplay().startbtnPressed();
        g.addVolume("Finish", {0.0f, 1.0f, 100.0f}, {4.0f, 2.0f, 2.0f}, "Finish");
        g.addVolume("Finish2", {0.0f, 1.0f, 110.0f}, {4.0f, 2.0f, 2.0f}, "Finish");
        g.addVolume("Pit", {0.0f, 1.0f, 120.0f}, {4.0f, 2.0f, 2.0f}, "failed");
        // Read again for each case, because a win in an earlier case changes the stored number.
        const int before = g.engine().prefs().GetInt("unlocklevel", 1);
        for (const char* v : c.volumes) {
            const glm::vec3 at = g.object(std::string("Track/") + v).transform().position();
            g.character().transform().setPosition({at.x, 0.5f, at.z});
            g.engine().time().setTimeScale(1.0f);  // lets the next volume be reached after a failure
            g.step(3);
        }
        EXPECT_EQ(g.active("UI/LevelCompletePanel"), c.won);
        EXPECT_EQ(g.active("UI/LevelFailedPanel"), !c.won);
        // With two levels a win turns 1 into 2 and wraps 2 back to 1, and a loss leaves the number
        // alone. A second win counted in the same level would turn 1 into 2 and back into 1, and
        // fail here.
        EXPECT_EQ(g.engine().prefs().GetInt("unlocklevel", 1), c.won ? before % 2 + 1 : before);
    }
}

TEST_F(Zones, AFormNumberOutsideTheListLeavesNoFormActive) {
    // The forms are numbered 0 to 5, so 6 is just past the end and -1 just before the start.
    for (int formNo : {6, -1}) {
        // Starting each round from a valid form gives the bad number something to switch off. The
        // controller still returns form 2's states afterwards, although no form is active.
        g.controller().SetCurrent_Player(2);
        PlayerStates* before = g.controller().GetCurrent_Player();
        g.controller().SetCurrent_Player(formNo);
        EXPECT_EQ(g.activeFormNumber(), -1) << formNo;
        EXPECT_EQ(g.controller().GetCurrent_Player(), before);
    }
}

TEST_F(Zones, ACheckpointMovesTheRespawnPointWithItsRotation) {
    g.addCheckpoint("Check", {0.0f, 1.0f, 60.0f}, {4.0f, 2.0f, 2.0f}, {2.0f, 0.5f, 61.0f}, {0.0f, 30.0f, 0.0f});
    // z = 30 is short of the checkpoint at 60, so the first respawn still leads to the start.
    moveCharacterTo({0.0f, 0.5f, 30.0f});
    g.gameplay().ResponePositonPlayer();
    EXPECT_NEAR(g.character().transform().position().z, 0.0f, 1e-4f) << "still the level's start";
    moveCharacterTo({0.0f, 0.5f, 60.0f});
    // Moving on to z = 90 shows that the respawn point outlasts the contact with the checkpoint.
    moveCharacterTo({0.0f, 0.5f, 90.0f});
    g.gameplay().ResponePositonPlayer();
    g.step(2);
    const Transform& t = g.character().transform();
    EXPECT_NEAR(t.position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(t.position().z, 61.0f, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().y, 30.0f, 1e-2f);
    EXPECT_EQ(g.level(1).player.get(), &g.character());
}

// Does without the fixture, whose 1.5 seconds of play would already have placed the character.
TEST(LevelStart, ThePlayerIsPlacedATenthOfARealSecondAfterTheLevelStartsEvenWhenPaused) {
    test::MiniGame g;
    constant::currentPlayer = 1;
    g.engine().prefs().SetInt("unlocklevel", 2);
    g.reload();
    // With the time scale at 0 only real time passes. The character must still be at z = -20 after
    // 0.05 s and be placed after 0.15 s, on either side of the tenth of a second.
    g.engine().time().setTimeScale(0.0f);
    EXPECT_EQ(g.character(1).transform().position().z, -20.0f);
    g.advance(0.05);
    EXPECT_EQ(g.character(1).transform().position().z, -20.0f);
    g.advance(0.1);
    const glm::vec3 placed = g.character(1).transform().position();
    EXPECT_NEAR(placed.x, 3.0f, 1e-4f) << "level 2's start";
    EXPECT_NEAR(placed.z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace mr::game
