// The gameplay screen: which level and character it opens, its buttons, the end of a level (won
// or failed, only once), the stored level cycle and the form-button rule of decision zones.
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "screens/sound/soundManager.h"
#include "tests/game/MiniGame.h"

#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <optional>
#include <set>

namespace mr::game {
namespace {

using test::MiniGame;

// Collects the names of the direct children whose own active flag is set, in child order.
// Comparing the result with a one-name list therefore also proves that every sibling is switched
// off.
std::vector<std::string> activeChildren(MiniGame& g, const std::string& parent) {
    std::vector<std::string> out;
    for (GameObject* c : g.object(parent).children()) {
        if (c->activeSelf()) out.push_back(c->name());
    }
    return out;
}

// Each row opens the scene again in a fresh MiniGame and reads the outcome from the panels, the
// shared state, the log and the stored value. With 3 stored, the log shows "1...3", then the
// repair line, then "2...1", and the key ends up holding 1.
TEST(GameplayScreen, OpensTheStoredLevelWithTheCurrentCharacterWhateverTheMenuChose) {
    struct Case {
        const char* what;
        std::optional<int> stored;  // none: no key
        int menuLevel;
        int character;
        std::vector<std::string> levels;
        // Empty when the index names no character. Nothing is shown then, while playerNo still
        // carries the index as it was given, for example 7 or -1.
        std::vector<std::string> characters;
        const char* firstLine;
        int plays;  // the level played (and stored afterwards)
    };
    // A stored level that is no level of the game (a kill mid-write on an older version, a hand
    // edit) is repaired to 1 with an error line, instead of leaving an empty track forever.
    const Case cases[] = {
        {"fresh install", std::nullopt, 2, 0, {"Level1"}, {"Character0"}, "1...1", 1},
        {"stored level 2, bought character", 2, 1, 1, {"Level2"}, {"Character1"}, "1...2", 2},
        {"stored level beyond the list", 3, 1, 0, {"Level1"}, {"Character0"}, "1...3", 1},
        {"stored level 0 is no level", 0, 1, 0, {"Level1"}, {"Character0"}, "1...0", 1},
        {"stored level -1", -1, 2, 0, {"Level1"}, {"Character0"}, "1...-1", 1},
        {"stored level INT_MAX", INT_MAX, 2, 0, {"Level1"}, {"Character0"}, "1...2147483647", 1},
        {"character beyond the list", 1, 1, 7, {"Level1"}, {}, "1...1", 1},
        {"negative character", 1, 1, -1, {"Level1"}, {}, "1...1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiniGame g;
        // Written before the reload, because opening the screen reads the key. A row without a
        // value must leave the key missing, since a missing key is what a fresh install looks like
        // and it gives level 1 with no repair line.
        if (c.stored) g.engine().prefs().SetInt("unlocklevel", *c.stored);
        constant::currentLevel = c.menuLevel;
        constant::currentPlayer = c.character;
        // Set to true on purpose, so that the later check proves the opening screen clears the
        // flag rather than finding it false already.
        constant::isGame_Start = true;
        // Taken after the setup, so lines logged while MiniGame was being built don't shift the
        // indexes used below.
        const auto mark = g.logMark();
        g.reload();
        EXPECT_EQ(activeChildren(g, "Levels"), c.levels);
        EXPECT_EQ(activeChildren(g, "Characters"), c.characters);
        const int expectedLevel = c.plays;
        EXPECT_EQ(constant::currentLevel, expectedLevel) << "the stored level replaces the menu's choice";
        EXPECT_EQ(g.gameplay().levelNo, expectedLevel);
        EXPECT_EQ(g.gameplay().playerNo, c.character);
        EXPECT_FALSE(constant::isGame_Start);
        EXPECT_TRUE(g.active("UI/StartPanel"));
        EXPECT_FALSE(g.active("UI/InnerPanel"));
        auto lines = g.logLines(mark);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.firstLine);
        // A repair is expected only when a key exists and its value differs from the level played:
        // 3 stored and 1 played is one, 2 stored and 2 played is not.
        const bool repaired = c.stored && *c.stored != c.plays;
        if (repaired) {
            EXPECT_EQ(lines[1], "GamePlay: the stored level " + std::to_string(*c.stored) +
                                    " is not a level of the game (1 to 2); playing level 1 and storing 1");
            // Dropping the repair line brings the "2..." line to index 1 in both cases, so one
            // check serves repaired and unrepaired rows.
            lines.erase(lines.begin() + 1);
        }
        EXPECT_EQ(lines[1], "2..." + std::to_string(expectedLevel));
        if (c.stored) {
            // The fallback of -99 is no level in the table, so a key that has gone missing fails
            // here instead of passing for a level.
            EXPECT_EQ(g.engine().prefs().GetInt("unlocklevel", -99), c.plays);
        }
    }
}

// The handlers of a row run back to back with no frame in between, so the time scale and the
// panels checked are the direct result of the calls. Leaving a paused game by home or restart must
// bring the scale from 0 back to 1, or the next screen would start frozen.
TEST(GameplayScreen, ButtonsSetTheTimeScaleAndShowTheirPanel) {
    using Handler = void (GamePlay::*)();
    struct Press {
        const char* what;
        // Called in this order; the earlier ones only bring the screen into the state in which the
        // last one is tested.
        std::vector<Handler> handlers;
        float timeScale;
        const char* shown;   // panel active afterwards, or null
        const char* hidden;  // panel inactive afterwards, or null
    };
    const Press presses[] = {
        {"pause", {&GamePlay::startbtnPressed, &GamePlay::PausebtnPressed}, 0.0f, "UI/PausePanel", nullptr},
        {"resume", {&GamePlay::startbtnPressed, &GamePlay::PausebtnPressed, &GamePlay::ResumeBtnPressed}, 1.0f,
         "UI/InnerPanel", "UI/PausePanel"},
        {"pause then home", {&GamePlay::startbtnPressed, &GamePlay::PausebtnPressed, &GamePlay::homebtnpressed}, 1.0f,
         "UI/LoadingPanel", nullptr},
        {"pause then restart", {&GamePlay::PausebtnPressed, &GamePlay::Restartbtn}, 1.0f, "UI/RestartLoadingPanel",
         nullptr},
        {"failed then next", {&GamePlay::startbtnPressed, &GamePlay::FailedGame, &GamePlay::nextbtnpressed}, 1.0f,
         "UI/RestartLoadingPanel", nullptr},
        {"start", {&GamePlay::startbtnPressed}, 1.0f, "UI/InnerPanel", "UI/StartPanel"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        MiniGame g;
        g.step();
        for (Handler h : p.handlers) (g.gameplay().*h)();
        EXPECT_EQ(g.engine().time().timeScale(), p.timeScale);
        if (p.shown) {
            EXPECT_TRUE(g.active(p.shown));
        }
        if (p.hidden) {
            EXPECT_FALSE(g.active(p.hidden));
        }
    }
}

// The first of winGame and FailedGame sets once, and later calls must change nothing. A failure
// after a win, for instance, must not freeze time or swap the panels, and a finish after a failure
// must not store progress.
TEST(GameplayScreen, TheFirstEndOfALevelIsFinal) {
    using Handler = void (GamePlay::*)();
    struct Case {
        const char* what;
        std::vector<Handler> ends;
        bool won;
        float timeScale;
        bool raceRunning;
    };
    const Case cases[] = {
        {"win", {&GamePlay::winGame}, true, 1.0f, false},
        {"win twice", {&GamePlay::winGame, &GamePlay::winGame}, true, 1.0f, false},
        {"failure after a win", {&GamePlay::winGame, &GamePlay::FailedGame}, true, 1.0f, false},
        {"fail", {&GamePlay::FailedGame}, false, 0.0f, true},
        {"finish after a failure", {&GamePlay::FailedGame, &GamePlay::winGame}, false, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiniGame g;
        g.step();
        g.gameplay().startbtnPressed();
        for (Handler h : c.ends) (g.gameplay().*h)();
        EXPECT_TRUE(g.gameplay().once);
        EXPECT_EQ(g.active("UI/LevelCompletePanel"), c.won);
        EXPECT_EQ(g.active("UI/LevelFailedPanel"), !c.won);
        EXPECT_FALSE(g.active("UI/InnerPanel"));
        EXPECT_EQ(g.engine().time().timeScale(), c.timeScale);
        EXPECT_EQ(constant::isGame_Start, c.raceRunning) << "a failure leaves the race flag set";
        // The fallback of 0 shows that a failure has written no key. A win on level 1 stores 2; if
        // a second win were counted, the cycle would move on from 2, so the "win twice" row would
        // no longer read 2.
        EXPECT_EQ(g.engine().prefs().GetInt("unlocklevel", 0), c.won ? 2 : 0) << "progress recorded once, on a win";
        EXPECT_EQ(constant::currentLevel, c.won ? 2 : 1);
        // Still pending because no frame has run since the win. A failure must not schedule the
        // call at all.
        EXPECT_EQ(g.engine().delayedCalls().pending(g.gameplay(), "ShowInter"), c.won);
    }
}

TEST(GameplayScreen, TheInterstitialIsAskedForOnce0point4SecondsAfterAWin) {
    MiniGame g;
    g.step();
    g.gameplay().startbtnPressed();
    g.gameplay().winGame();
    EXPECT_EQ(g.engine().delayedCalls().count(), 1u);
    g.advance(0.38);
    EXPECT_TRUE(g.engine().delayedCalls().pending(g.gameplay(), "ShowInter"));
    g.advance(0.04);
    EXPECT_FALSE(g.engine().delayedCalls().pending(g.gameplay(), "ShowInter"));
    EXPECT_EQ(g.engine().delayedCalls().count(), 0u);
}

// Round 0 plays level 1 and stores 2, round 1 plays level 2 and stores 1, and so on. The coin set
// gathers the draws of all rounds, so the test fails on a value other than 3 or 4 and also when
// one of the two never turns up.
TEST(GameplayScreen, WinsCycleTheStoredLevelAndDrawThreeOrFourCoins) {
    MiniGame g;
    std::vector<int> stored;
    std::set<int> coins;
    for (int round = 0; round < 40; ++round) {
        // Opens the level stored by the round before and gives a screen whose once is clear;
        // without it the next win would be ignored as a second end.
        g.reload();
        g.gameplay().startbtnPressed();
        g.gameplay().winGame();
        stored.push_back(g.engine().prefs().GetInt("unlocklevel", 0));
        coins.insert(constant::gameplaycoinConter);
        g.gameplay().nextbtnpressed();
    }
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i], i % 2 == 0 ? 2 : 1) << "round " << i;
    EXPECT_EQ(coins, (std::set<int>{3, 4}));
}

// The reload picks the level from the stored value. The failure stored nothing, so level 1 opens
// again; the win stored 2, so the same button then leads to level 2.
TEST(GameplayScreen, RestartReplaysAFailedLevelAndOpensTheNextAfterAWin) {
    MiniGame g;
    g.step();
    g.gameplay().startbtnPressed();
    g.gameplay().FailedGame();
    g.gameplay().Restartbtn();
    g.reload();
    EXPECT_EQ(g.gameplay().levelNo, 1);
    EXPECT_FALSE(g.gameplay().once);
    g.gameplay().startbtnPressed();
    g.gameplay().winGame();
    g.gameplay().Restartbtn();
    g.reload();
    EXPECT_EQ(g.gameplay().levelNo, 2);
}

// Inside a zone the list {2, 5} lets form 5 through and refuses 3, and an empty list refuses
// everything. Outside a zone the list is ignored, so 3 is accepted although it isn't listed.
TEST(GameplayScreen, FormButtonsInsideADecisionZoneObeyOnlyTheListedNumbers) {
    struct Case {
        const char* what;
        bool inZone;
        std::vector<std::int32_t> list;
        int press;
        int formAfter;
        const char* line;
    };
    // The character starts in form 1.
    const Case cases[] = {
        {"listed", true, {2, 5}, 5, 5, "....True"},
        {"not listed", true, {2, 5}, 3, 1, "....True"},
        {"no list yet", true, {}, 2, 1, "....True"},
        {"outside any zone", false, {2, 5}, 3, 3, "....False"},
        {"same form outside", false, {}, 1, 1, "....False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiniGame g;
        g.step(3);
        // The zone flag and the list are written straight into the shared state after the opening
        // frames, which spares the test a drive to a real zone.
        constant::isStopTochangeRequired = c.inZone;
        constant::currentplaynumbertoenable = c.list;
        const auto mark = g.logMark();
        g.gameplay().Change_Players(c.press);
        EXPECT_EQ(g.activeFormNumber(), c.formAfter);
        const auto lines = g.logLines(mark);
        ASSERT_FALSE(lines.empty());
        // The line reports the zone flag and not whether the change was accepted, so the refused
        // rows log True as well.
        EXPECT_EQ(lines[0], c.line);
    }
}

TEST(GameplayScreen, WithoutARegistryTheRelayedCallsDoNothing) {
    MiniGame g;
    g.step(3);
    g.engine().Destroy(g.object("Registry"));
    // The frame lets the destruction take effect before get() is asked. The calls below then have
    // to cope with a null registry.
    g.step();
    ASSERT_EQ(GameManager::get(), nullptr);
    g.gameplay().Change_Players(3);
    g.gameplay().ResponePositonPlayer();
    g.gameplay().winGame();
    EXPECT_EQ(g.activeFormNumber(), 1);
    EXPECT_TRUE(g.active("UI/LevelCompletePanel")) << "a win still ends the level";
}

}  // namespace
}  // namespace mr::game

namespace mr::game {
namespace {

// The click sound is the shared sound manager's, the one the menus play too.
TEST(GameplayScreen, ButtonsThatClickPlayTheSoundManagersClick) {
    using Handler = void (GamePlay::*)();
    // Every handler is pressed twice on the same screen, first without a sound manager and then
    // with one. The start button is the counterexample that stays silent both times.
    const std::pair<const char*, Handler> presses[] = {
        {"pause", &GamePlay::PausebtnPressed}, {"resume", &GamePlay::ResumeBtnPressed},
        {"restart", &GamePlay::Restartbtn},    {"next", &GamePlay::nextbtnpressed},
        {"home", &GamePlay::homebtnpressed},   {"start (no click)", &GamePlay::startbtnPressed},
    };
    for (const auto& [what, handler] : presses) {
        SCOPED_TRACE(what);
        MiniGame g;
        g.step();
        auto* audio = g.engine().findModule<AudioModule>();
        ASSERT_NE(audio, nullptr);
        // The checks compare against this count, so sounds logged before the press don't matter.
        const std::size_t before = audio->events().size();
        (g.gameplay().*handler)();
        EXPECT_EQ(audio->events().size(), before) << "no sound manager: no click";

        // The manager is added after the screen is already running and a press has gone by, so a
        // handler must find it at a later press and not rely on a lookup made at the start.
        GameObject& sound = g.engine().createObject("Sound");
        auto* source = sound.AddComponent<AudioSource>();
        auto* manager = sound.AddComponent<screens::soundManager>();
        manager->click = std::make_shared<const AudioClip>(AudioClip::click("click"));
        manager->source.reset(source);
        (g.gameplay().*handler)();
        const bool clicks = handler != &GamePlay::startbtnPressed;
        // Stops the row on a mismatch, because back() below needs an event to read.
        ASSERT_EQ(audio->events().size(), before + (clicks ? 1u : 0u));
        if (clicks) {
            EXPECT_EQ(audio->events().back().clip, "click");
            EXPECT_TRUE(audio->events().back().oneShot);
        }
    }
}

}  // namespace
}  // namespace mr::game
