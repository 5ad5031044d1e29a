// The game's own splash and menu scenes, loaded from the asset files as the app loads them, and
// played through their buttons: the splash bar opens the menu, the menu's buttons lead through
// the shop and the level list to the loading panel, which opens the gameplay scene.
#include "ads/AdsComponents.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/scene/BuildList.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/constant.h"
#include "game/GameComponents.h"
#include "game/level/GamePlay.h"
#include "menus/autoplay/MenuAutoplay.h"
#include "menus/MenuComponents.h"
#include "services/ServicesComponents.h"
#include "tests/support/Assets.h"
#include "tests/support/LogProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace mr::menus {
namespace {

using game::constant;

using mr::test::assetsDir;

// Turns off only console output. The engine's log still records, and the tests below search it and
// read its errors.
EngineOptions quiet() {
    EngineOptions options;
    options.consoleLog = false;
    return options;
}

// Googletest builds a new fixture for each test, so each one starts with its own engine. The
// constructor registers the components and installs the build list before a test loads its first
// scene, and that order has to stay.
struct RealScenes : ::testing::Test {
    RealScenes() {
        // These values are static and outlive the engine, so a character or level chosen in one
        // test would leak into the next. The fresh-install test below relies on the character
        // number being back at 0.
        constant::restoreInitialValues();
        services::registerServicesComponents(*engine);
        ads::registerAdsComponents(*engine);
        game::registerGameComponents(*engine);
        registerMenuComponents(*engine);
        EXPECT_TRUE(installBuildList(*engine, assetsDir()));
    }
    // Declared before the runner on purpose: members are initialised in order of declaration, and
    // the runner's initialiser dereferences this pointer.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(quiet());
    HeadlessRunner runner{*engine};

    const std::string& scene() const { return engine->scenes().GetActiveScene().name; }
    // A wrong path throws, which googletest reports as a failure, instead of handing back null.
    // That matters for checks that something is hidden: a misspelt path cannot pass as an object
    // that is not shown.
    GameObject& at(const std::string& path) {
        GameObject* o = engine->findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    // Clicks the button at `path` as a player would, after a frame for the screen to settle.
    void press(const std::string& path) {
        runner.step();
        Button* b = at(path).GetComponent<Button>();
        // A failed ASSERT in a helper leaves only the helper, so the calling test carries on with
        // its next line. The path in the message tells which press went wrong.
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->click()) << path << " is not clickable";
    }
    // Answers with a bool instead of asserting, so the caller decides: ASSERT_TRUE where later
    // steps need the scene, EXPECT_TRUE where the arrival is only one check among others.
    bool reach(const std::string& name, double seconds = 5.0) {
        return runner.until([&] { return scene() == name; }, seconds);
    }
    std::string errors() { return mr::test::LogProbe(engine->log()).errorText(); }
};

TEST_F(RealScenes, TheBuildListRunsSplashMenuGameplay) {
    const auto& list = engine->scenes().buildList();
    // An ASSERT, because the lines below index the list up to 2 and would read past the end of a
    // shorter one. The other tests load scenes by these same positions: 0, 1 and 2.
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Splash");
    EXPECT_EQ(list[1].name, "Menu");
    EXPECT_EQ(list[2].name, "Gameplay");
}

TEST_F(RealScenes, TheSplashBarFillsFromEmptyAndOpensTheMenu) {
    ASSERT_TRUE(engine->loadSceneNow(0)) << errors();
    // Read before the first frame runs, as stepping starts to fill the bar.
    EXPECT_EQ(at("SplashCanvas/Bar").GetComponent<Image>()->fillAmount(), 0.0f);
    runner.step(30);
    EXPECT_EQ(scene(), "Splash");
    EXPECT_GT(at("SplashCanvas/Bar").GetComponent<Image>()->fillAmount(), 0.5f);
    EXPECT_TRUE(reach("Menu", 1.0));
    EXPECT_TRUE(shown("MenuCanvas/MainMenuPanel"));
    EXPECT_EQ(errors(), "");
}

TEST_F(RealScenes, ThePlayerBuysACharacterThroughTheShopButtonsAndOpensALevelWithIt) {
    ASSERT_TRUE(engine->loadSceneNow(1)) << errors();
    Preferences& prefs = engine->prefs();
    // The fallback of 0 differs from the expected 1, so the check passes only if the menu really
    // stored the key. The -1 fallbacks further down work the same way.
    EXPECT_EQ(prefs.GetInt("unlocklevel", 0), 1);
    EXPECT_EQ(prefs.GetInt("unlockCharcter1", 0), 1);
    // The amount makes one purchase succeed and the next fail: 100 less the price of 20 leaves 80,
    // and character 3 is then refused with those 80 still in the store.
    prefs.SetInt("Coins", 100);

    const std::string shop = "MenuCanvas/CharcterPanel";
    press("MenuCanvas/MainMenuPanel/CharactersButton");
    EXPECT_TRUE(shown(shop));
    EXPECT_FALSE(shown("MenuCanvas/MainMenuPanel"));
    EXPECT_EQ(constant::currentPlayer, 1);
    EXPECT_FALSE(shown(shop + "/Details/Details1/Locked/BuyButton")) << "no buy button on an owned character";
    EXPECT_EQ(at(shop + "/Coins").GetComponent<Text>()->text, "100");

    press(shop + "/NextButton");
    EXPECT_EQ(at(shop + "/Price/Amount").GetComponent<Text>()->text, "20");
    EXPECT_EQ(constant::currentPlayer, 1) << "a locked character is not chosen";
    // Buying also chooses the character. Browsing to it left the current player at 1, and only the
    // purchase moves it to 2.
    press(shop + "/Details/Details2/Locked/BuyButton");
    EXPECT_EQ(prefs.GetInt("Coins", -1), 80);
    EXPECT_EQ(prefs.GetInt("unlockCharcter2", 0), 1);
    EXPECT_EQ(constant::currentPlayer, 2);
    EXPECT_TRUE(shown(shop + "/Details/Details2/Unlocked"));
    EXPECT_EQ(at(shop + "/Coins").GetComponent<Text>()->text, "80");

    press(shop + "/NextButton");
    press(shop + "/Details/Details3/Locked/BuyButton");
    EXPECT_TRUE(engine->log().contains("not coins"));
    EXPECT_EQ(prefs.GetInt("Coins", -1), 80);
    EXPECT_TRUE(shown(shop + "/NoCoins")) << "the player is told why nothing happened";
    runner.advance(2.0);
    EXPECT_FALSE(shown(shop + "/NoCoins")) << "and the message goes again";
    press(shop + "/PrevButton");  // back to 2, which stays the one to play
    EXPECT_EQ(constant::currentPlayer, 2);

    press(shop + "/PlayButton");
    EXPECT_TRUE(shown("MenuCanvas/LevelPanel"));
    EXPECT_TRUE(shown("MenuCanvas/LevelPanel/Level1/Unlocked"));
    EXPECT_TRUE(shown("MenuCanvas/LevelPanel/Level2/Unlocked"));
    EXPECT_TRUE(shown("MenuCanvas/LevelPanel/Level1/Next")) << "the stored level plays next";
    EXPECT_FALSE(shown("MenuCanvas/LevelPanel/Level2/Next"));
    // Copied while the menu scene is still loaded, to be compared with the character's model once
    // the gameplay scene has replaced it.
    const Color swatch = at(shop + "/Characters/Character2").GetComponent<Image>()->color;
    press("MenuCanvas/LevelPanel/Level2/Unlocked");
    EXPECT_EQ(constant::currentLevel, 2);
    EXPECT_TRUE(shown("MenuCanvas/LoadingPanel"));
    EXPECT_FALSE(shown(shop + "/Characters/Character2")) << "leaving the shop hid the characters";
    ASSERT_TRUE(reach("Gameplay", 3.0)) << errors();
    runner.step();
    EXPECT_TRUE(engine->log().contains("1...1")) << "the stored level, whatever button was pressed";
    EXPECT_TRUE(shown("Characters/Character2")) << "the bought character plays";
    // Each path belongs to a different body, and a character need not have all of them. The lookup
    // therefore uses findByPath and skips a null, where at() would throw on the first absent part.
    for (const char* part : {"Body/Car/Model/Paint", "Body/Man/Model/Torso", "Body/Boat/Model/Waterline"}) {
        const GameObject* o = engine->findByPath(std::string("Characters/Character2/") + part);
        if (!o) continue;
        EXPECT_EQ(o->GetComponent<MeshRenderer>()->color, swatch) << part << " races in the shop's colour";
    }
    EXPECT_EQ(errors(), "");
}

// Enters the shop twice so that both ways out of it are walked: Back to the main panel, and Play
// to the level list and back again. The last press starts the game from the main panel, with the
// character the shop visit left chosen.
TEST_F(RealScenes, TheMenuButtonsLeadBackAndForthAndPlayOpensTheGameplayScene) {
    ASSERT_TRUE(engine->loadSceneNow(1)) << errors();
    press("MenuCanvas/MainMenuPanel/CharactersButton");
    press("MenuCanvas/CharcterPanel/BackButton");
    EXPECT_TRUE(shown("MenuCanvas/MainMenuPanel"));
    press("MenuCanvas/MainMenuPanel/CharactersButton");
    press("MenuCanvas/CharcterPanel/PlayButton");
    press("MenuCanvas/LevelPanel/BackButton");
    EXPECT_TRUE(shown("MenuCanvas/CharcterPanel"));
    press("MenuCanvas/CharcterPanel/BackButton");
    press("MenuCanvas/MainMenuPanel/PlayButton");
    EXPECT_TRUE(shown("MenuCanvas/LoadingPanel"));
    EXPECT_TRUE(reach("Gameplay", 3.0)) << errors();
    runner.step();
    EXPECT_TRUE(shown("Characters/Character1")) << "opening the shop chose the unlocked character 1";
}

// The counterpart of the test above: with no shop visit the current player is still 0, and neither
// a character nor a level has been picked when the game starts.
TEST_F(RealScenes, StraightFromTheMainPanelAFreshInstallPlaysTheShopsFirstCharacterOnTheStoredLevel) {
    ASSERT_TRUE(engine->loadSceneNow(1)) << errors();
    press("MenuCanvas/MainMenuPanel/PlayButton");
    ASSERT_TRUE(reach("Gameplay", 3.0)) << errors();
    runner.step();
    // Character number 0 (no shop visit yet) is the shop's first character, not a look of its own.
    EXPECT_TRUE(shown("Characters/Character1"));
    EXPECT_FALSE(shown("Characters/Character0"));
    EXPECT_TRUE(shown("Levels/Level1"));
}

TEST_F(RealScenes, TheAutoplayGoesFromTheSplashThroughThePlayButtonIntoALevel) {
    ASSERT_TRUE(engine->loadSceneNow(0)) << errors();
    // The autoplay runs the frames itself, so there is no stepping here. It returns which screens
    // it reached and when.
    const MenuAutoplayResult r = playIntoGameplay(*engine);
    ASSERT_TRUE(r.reachedMenu) << errors();
    ASSERT_TRUE(r.reachedGameplay) << errors();
    EXPECT_NEAR(r.menuAt, 0.85, 0.05) << "the splash bar's pace";
    // Both times count from the same start, so the loading bar's own duration is their difference:
    // 1.70 less 0.85 gives 0.85 s. The tolerance accepts 0.75 to 0.95.
    EXPECT_NEAR(r.gameplayAt - r.menuAt, 0.85, 0.1) << "the menu's loading bar";
    EXPECT_EQ(scene(), "Gameplay");
    EXPECT_EQ(engine->prefs().GetInt("unlocklevel", 0), 1) << "the menu stored its defaults on the way";
    EXPECT_TRUE(engine->log().contains("Autoplay: main menu after"));
}

// Starts in the gameplay scene, where no splash bar leads to the menu. The autoplay has to give
// up, and report it in the error log as well as in its result.
TEST_F(RealScenes, TheAutoplaySaysSoWhenTheMenuNeverShows) {
    ASSERT_TRUE(engine->loadSceneNow(2)) << errors();
    const MenuAutoplayResult r = playIntoGameplay(*engine, 0.5);
    EXPECT_FALSE(r.reachedMenu);
    EXPECT_NE(errors().find("the main menu did not show"), std::string::npos) << errors();
}

TEST_F(RealScenes, TheEndOfLevelPanelsStageTheirTextsOnRealTime) {
    // Both outcomes run on one engine, and reloading the scene at the top of each round brings
    // back fresh panels.
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "failed");
        ASSERT_TRUE(engine->loadSceneNow(2)) << errors();
        runner.step();
        auto* gameplay = engine->FindObjectOfType<game::GamePlay>();
        ASSERT_NE(gameplay, nullptr);
        gameplay->startbtnPressed();
        const std::string staged = won ? "Canvas/LevelCompletePanel/Praise" : "Canvas/LevelFailedPanel/Hint";
        won ? gameplay->winGame() : gameplay->FailedGame();
        EXPECT_FALSE(shown(staged));
        // The two panels are staged at different moments. The praise is up by 0.5 s with its
        // animator still idle, and the animator plays by 1.0 s; the hint is hidden at first and up
        // by 1.05 s.
        runner.advance(won ? 0.5 : 1.05);  // a failure stops game time: the hint still comes
        EXPECT_TRUE(shown(staged));
        if (won) {
            EXPECT_FALSE(at(staged).GetComponent<Animator>()->playing);
            runner.advance(0.5);
            EXPECT_TRUE(at(staged).GetComponent<Animator>()->playing) << "raised by the panel's timed event";
        }
        // Puts game time back to normal speed, so a round that stopped it does not pass a frozen
        // clock to whatever runs next on this engine.
        engine->time().setTimeScale(1.0f);
    }
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace mr::menus
