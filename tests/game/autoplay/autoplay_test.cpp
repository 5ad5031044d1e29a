// The game's own levels played start to finish by the autoplay bot, and what a careless player
// runs into on them.
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hud/FormButtons.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/PlayerController.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/constant.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace mr::game {
namespace {

// Plays one level more than the campaign has, so the level that follows the last one is raced too.
// With 12 levels, results 0 to 11 are levels 1 to 12 and result 12 is the level the campaign
// wrapped to.
TEST(Autoplay, EveryCampaignLevelIsWonInTheRightFormsAndTheLastWraps) {
    test::RealScene scene;
    ASSERT_TRUE(scene.open()) << scene.engine->log().since(0).back().text;
    AutoplaySession session(*scene.engine, scene.gameplayIndex());
    std::vector<LevelResult> results;
    const int levels = constant::totallevel;
    ASSERT_GE(levels, 12);
    ASSERT_TRUE(session.play(levels + 1, [&](const LevelResult& r) { results.push_back(r); }));
    ASSERT_EQ(results.size(), static_cast<std::size_t>(levels) + 1);
    for (int i = 0; i < levels; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const LevelResult& r = results[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.level, i + 1);
        EXPECT_TRUE(r.won);
        EXPECT_GE(r.gameSeconds, 30.0);
        EXPECT_LE(r.gameSeconds, 90.0);
        // Finishing a level stores the next one, so index 0 (level 1) must leave 2 behind. The
        // last level has no successor and is checked after the loop.
        if (i + 1 < levels) {
            EXPECT_EQ(r.storedLevel, i + 2);
        }
    }
    // With 12 levels this reads result 11, whose stored level must lie in 1 to 11. The extra
    // result must then have been played on exactly that level.
    const int wrapped = results[static_cast<std::size_t>(levels) - 1].storedLevel;
    EXPECT_GE(wrapped, 1) << "past the last level the stored level is one of the others";
    EXPECT_LT(wrapped, levels);
    EXPECT_EQ(results.back().level, wrapped);
    EXPECT_TRUE(results.back().won);
    EXPECT_FALSE(scene.engine->log().contains("Autoplay: nothing opened")) << "the next button's loading panel reopens the level";
}

// Plain copies of the end state, since the scene they are read from is destroyed when the run
// returns.
struct CarelessRun {
    bool won = false;
    bool failedPanel = false;
    bool raceFlag = false;
};

// Plays like the bot, except that once racing it presses nothing while the racer is between
// `from` and `to`.
// Nothing if the level did not end within two minutes.
std::optional<CarelessRun> playCarelessly(int level, float from, float to) {
    test::RealScene scene;
    scene.engine->prefs().SetInt("unlocklevel", level);
    EXPECT_TRUE(scene.open());
    Engine& e = *scene.engine;
    AutoplayBot bot(e);
    // 7200 frames, which make two minutes at 60 frames a second.
    for (int frame = 0; frame < 60 * 120; ++frame) {
        // Looked up anew each frame, and either pointer may be null. A missing controller counts
        // as z 0, which can lie inside the idle stretch.
        GameManager* registry = GameManager::get();
        const PlayerController* pc = registry ? registry->playerController.get() : nullptr;
        const float z = pc ? pc->transform().position().z : 0.0f;
        // The bot is also the one that gets the race started, so it acts at any position until the
        // race flag is set. Without that last condition a stretch of -100 to 1000 would cover the
        // start and the race would never begin.
        if (z < from || z > to || !constant::isGame_Start) bot.act();
        e.runFrame();
        // Read straight after the frame that ended the level, before another frame can change the
        // panels or the flag.
        if (registry && registry->gameplay->once) {
            const GamePlay& g = *registry->gameplay;
            return CarelessRun{g.levelCompletePanel->activeInHierarchy(), g.levelFailedPanel->activeInHierarchy(),
                               constant::isGame_Start};
        }
    }
    // The frame limit ran out with the level still going: the racer was held somewhere.
    return std::nullopt;
}

TEST(Autoplay, ACarelessRacerFallsIntoThePitOrIsHeldAtAWall) {
    struct Case {
        const char* what;
        int level;
        float from, to;  // where nothing is pressed
        bool ends;       // false: held for two minutes
    };
    // The labels count the hand-made levels as 1 and 2, after their prefabs, while the levels
    // played are 7 and 12. A stretch of -100 to 1000 means no press at all once the race is on;
    // the narrower ones skip a single change of form.
    const Case cases[] = {
        {"level 1: still a tank on the highway", test::kStreetLevel, 435.0f, 600.0f, true},
        {"level 2: never leaves the form it starts in", test::kRailsLevel, -100.0f, 1000.0f, false},
        {"level 1: never leaves the start form", test::kStreetLevel, -100.0f, 1000.0f, false},
        {"level 2: still a boat at the rubble", test::kRailsLevel, 410.0f, 470.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = playCarelessly(c.level, c.from, c.to);
        // Works both ways: a run that should be held fails here if the level ends, and one that
        // should end fails if time runs out. Held runs have no result, so the checks below are
        // skipped for them.
        ASSERT_EQ(run.has_value(), c.ends);
        if (run) {
            EXPECT_FALSE(run->won);
            EXPECT_TRUE(run->failedPanel);
            EXPECT_TRUE(run->raceFlag) << "a failure leaves the race flag set";
        }
    }
}

TEST(GameplaySceneFile, EveryButtonIsBoundAndEveryFormButtonNamesItsKind) {
    test::RealScene scene;
    ASSERT_TRUE(scene.open());
    Engine& e = *scene.engine;
    HeadlessRunner run(e);
    run.step(10);
    // A missing object, a missing button and a refused click all fail with the path in the
    // message. The frame run afterwards lets the click take effect before the next check.
    auto click = [&](const std::string& path) {
        GameObject* o = e.findByPath(path);
        EXPECT_TRUE(o && o->GetComponent<Button>() && o->GetComponent<Button>()->click()) << path;
        run.step();
    };
    // The path must name an existing object, as the lookup is used without a check.
    auto shown = [&](const std::string& path) { return e.findByPath(path)->activeInHierarchy(); };
    GameManager& registry = *GameManager::get();

    click("Canvas/StartPanel/StartButton");
    EXPECT_TRUE(constant::isGame_Start);
    EXPECT_TRUE(shown("Canvas/InnerPanel"));
    const auto& forms = registry.playerController->totalPlayer;
    ASSERT_EQ(forms.size(), static_cast<std::size_t>(kAvailableStateCount));
    std::set<AvailableState> kinds;
    // Testing and decrementing in one step lets the unsigned index reach 0 and stop without
    // wrapping: 3 forms are visited as 2, 1, 0.
    for (std::size_t i = forms.size(); i-- > 0;) {
        const std::string button = "Canvas/InnerPanel/Form" + std::to_string(i);
        click(button);
        EXPECT_EQ(registry.playerController->GetCurrent_Player(), forms[i].get()) << button;
        const AvailableState kind = forms[i]->Current_Player;
        // Duplicates collapse in the set, so two buttons giving the same kind would leave it
        // smaller than the number of forms, and the size check after the loop would fail.
        kinds.insert(kind);
        EXPECT_EQ(e.findByPath(button + "/Label")->GetComponent<Text>()->text, displayName(kind)) << button;
        EXPECT_EQ(e.findByPath(button + "/Key")->GetComponent<Text>()->text, FormButtons::keyLabel(static_cast<int>(i)))
            << button;
    }
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kAvailableStateCount)) << "every kind has its button";
    // Pausing stops game time, so the resume button has to answer while the time scale is 0.
    click("Canvas/InnerPanel/PauseButton");
    EXPECT_EQ(e.time().timeScale(), 0.0f);
    click("Canvas/PausePanel/ResumeButton");
    EXPECT_EQ(e.time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    const glm::vec3 start = e.findByPath("Levels/Level1/Start")->transform().position();
    // Moved well away from the start so that the respawn has something to undo: with the start at
    // z 0 the racer stands at 30 and must be back within 0.5 of 0.
    registry.playerController->transform().setPosition(start + glm::vec3(0.0f, 0.0f, 30.0f));
    click("Canvas/InnerPanel/RespawnButton");
    EXPECT_NEAR(registry.playerController->transform().position().z, start.z, 0.5f) << "one step of driving after it";
    // Home is pressed while paused, so it must bring the time scale back to 1 itself.
    click("Canvas/InnerPanel/PauseButton");
    click("Canvas/PausePanel/HomeButton");
    EXPECT_EQ(e.time().timeScale(), 1.0f);
    EXPECT_TRUE(shown("Canvas/LoadingPanel"));
}

TEST(GameplaySceneFile, EveryCharacterHasTheSameKindsInTheSameOrder) {
    test::RealScene scene;
    ASSERT_TRUE(scene.open());
    const GamePlay& gameplay = *GameManager::get()->gameplay;
    ASSERT_GE(gameplay.players.size(), 4u);
    // Levels are indexed by their number from 1, so the list has one more slot than there are
    // levels.
    ASSERT_EQ(gameplay.levels.size(), static_cast<std::size_t>(constant::totallevel) + 1);
    std::vector<AvailableState> first;
    std::set<AvailableState> kinds;
    for (std::size_t c = 0; c < gameplay.players.size(); ++c) {
        auto* controller = gameplay.players[c]->GetComponentInChildren<PlayerController>(true);
        ASSERT_NE(controller, nullptr);
        std::vector<AvailableState> these;
        // Form buttons pick by position in this list, so the order matters as much as the content:
        // a swapped pair would make the same button give different forms to different characters.
        for (const auto& f : controller->totalPlayer) these.push_back(f->Current_Player);
        // The first character sets the order the others are held to; its own comparison passes
        // trivially.
        if (c == 0) first = these;
        EXPECT_EQ(these, first) << "character " << c;
        kinds.insert(these.begin(), these.end());
    }
    EXPECT_GE(kinds.size(), 8u);
}

}  // namespace
}  // namespace mr::game
