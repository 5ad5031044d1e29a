// The main menu: first-run defaults written on every enabling (tests of existence, not of value),
// exactly one panel shown after any handler from any panel, the chosen level written without a
// range check, the level-selection flag, and the click before every switch.
#include "engine/audio/AudioModule.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "game/constant.h"
#include "menus/mainmenu/MainMenu.h"
#include "tests/menus/MenuRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace mr::menus {
namespace {

using game::constant;
using test::MenuRig;

// Drives the main menu in a scene written as JSON, through direct handler calls and through a
// bound button. The fixture loads that scene on demand, so a test can prepare stored values or
// static flags before the menu starts and reads them. Results are read back as the names of the
// visible panels, the number of audio events, the stored preferences and the logged errors.
const char* const kBoot = R"({"objects": []})";

// The menu finds its panels through the paths in its fields, so these must match the names of the
// children below. Only Main starts active, and the Level2 button passes 2 through its binding.
const char* const kMenu = R"({"objects": [
  {"name": "Sound", "components": [{"type": "AudioSource"},
    {"type": "soundManager", "fields": {"click": "click", "source": "Sound"}}]},
  {"name": "Menu", "components": [{"type": "MainMenu", "fields": {
      "MainMenuPanel": "Menu/Main", "CharcterPanel": "Menu/Characters",
      "LevelPanel": "Menu/Levels", "LoadingPanel": "Menu/Loading"}}],
   "children": [
     {"name": "Main"},
     {"name": "Characters", "active": false},
     {"name": "Levels", "active": false, "children": [
       {"name": "Level2", "components": [{"type": "Button", "bindings": {"onClick": [
         {"target": "Menu", "component": "MainMenu", "handler": "levelBtnPressed", "arg": 2}]}}]}]},
     {"name": "Loading", "active": false}]}]})";

const char* const kPanels[] = {"Main", "Characters", "Levels", "Loading"};

struct Menu : ::testing::Test {
    // The order matters: the menu scene has index 1, which open() loads.
    MenuRig rig{{{"Boot", kBoot}, {"Menu", kMenu}}};
    Preferences& prefs() { return rig.engine().prefs(); }
    void open() { ASSERT_TRUE(rig.engine().loadSceneNow(1)); }
    // Looked up afresh on every call, because opening the scene again replaces the component and a
    // kept reference would dangle.
    MainMenu& menu() { return rig.get<MainMenu>("Menu"); }
    // Joins the names of all visible panels with "+", so two at once give "Main+Levels" and fail a
    // comparison with a single name. A panel that no longer exists is skipped, which the
    // missing-panel test relies on.
    std::string shown() {
        std::string out;
        for (const char* p : kPanels) {
            GameObject* o = rig.engine().findByPath(std::string("Menu/") + p);
            if (o && o->activeInHierarchy()) out += (out.empty() ? "" : "+") + std::string(p);
        }
        return out;
    }
    void showOnly(const char* panel) {
        for (const char* p : kPanels) rig.object(std::string("Menu/") + p).SetActive(std::string(p) == panel);
    }
    // This is a running total, so tests compare it with a count taken just before the action.
    std::size_t clicks() { return rig.engine().findModule<AudioModule>()->eventCount(); }
};

TEST_F(Menu, AFreshStoreGetsLevelOneAndCharacterOneAndNoCoins) {
    open();
    EXPECT_EQ(prefs().GetInt("unlocklevel", -1), 1);
    EXPECT_EQ(prefs().GetInt("unlockCharcter1", -1), 1);
    EXPECT_FALSE(prefs().HasKey("Coins"));
    EXPECT_EQ(shown(), "Main");
}

TEST_F(Menu, StoredValuesKeepWhateverTheyHoldWhenTheMenuOpens) {
    prefs().SetInt("unlocklevel", 5);
    // A stored 0 is the telling case: a check of the value would take it for missing and write 1
    // over it.
    prefs().SetInt("unlockCharcter1", 0);
    open();
    open();
    EXPECT_EQ(prefs().GetInt("unlocklevel", -1), 5);
    EXPECT_EQ(prefs().GetInt("unlockCharcter1", -1), 0);
}

TEST_F(Menu, EveryHandlerShowsItsPanelFromEveryPanelWithAClickFirst) {
    open();
    const std::map<std::string, std::pair<std::function<void(MainMenu&)>, const char*>> handlers = {
        {"PlaybtnPressed", {[](MainMenu& m) { m.PlaybtnPressed(); }, "Loading"}},
        {"backCharacterPressed", {[](MainMenu& m) { m.backCharacterPressed(); }, "Main"}},
        {"CharcterPlaybtnPressed", {[](MainMenu& m) { m.CharcterPlaybtnPressed(); }, "Levels"}},
        {"backLevelSelection", {[](MainMenu& m) { m.backLevelSelection(); }, "Characters"}},
        {"levelBtnPressed(1)", {[](MainMenu& m) { m.levelBtnPressed(1); }, "Loading"}},
    };
    // Four starting panels and five handlers give 20 combinations, including those where the
    // target is already showing.
    for (const char* from : kPanels) {
        for (const auto& [name, h] : handlers) {
            SCOPED_TRACE(std::string(name) + " from " + from);
            showOnly(from);
            const std::size_t before = clicks();
            h.first(menu());
            EXPECT_EQ(shown(), h.second);
            // Exactly one more event: a silent handler and one that clicks twice both fail.
            EXPECT_EQ(clicks(), before + 1);
        }
    }
}

TEST_F(Menu, ALevelButtonWritesItsNumberUncheckedAndTheBindingPassesIt) {
    open();
    menu().levelBtnPressed(7);
    EXPECT_EQ(constant::currentLevel, 7) << "no range check against the two levels";
    // The direct call above left the loading panel showing, so the level panel is brought back
    // before its button is clicked.
    showOnly("Levels");
    EXPECT_TRUE(rig.get<Button>("Menu/Levels/Level2").click());
    EXPECT_EQ(constant::currentLevel, 2);
    EXPECT_EQ(shown(), "Loading");
}

TEST_F(Menu, TheLevelSelectionFlagOpensTheLevelPanelAndIsCleared) {
    // Set before the scene loads, because the menu reads the flag as it opens.
    constant::isLevelSelectionFromGamePlay = true;
    open();
    EXPECT_EQ(shown(), "Levels");
    EXPECT_FALSE(constant::isLevelSelectionFromGamePlay);
    // The second opening shows that the flag works only once.
    open();
    EXPECT_EQ(shown(), "Main");
}

TEST_F(Menu, PanelsAreToldApartByNameSoTwoOfTheSameNameGoTogether) {
    open();
    rig.object("Menu/Loading").setName("Levels");  // now two objects called "Levels"
    menu().CharcterPlaybtnPressed();
    EXPECT_TRUE(rig.object("Menu/Levels").activeInHierarchy());
    // Reached through the menu's own field, since the renamed object can no longer be found under
    // its old path.
    EXPECT_TRUE(menu().LoadingPanel->activeInHierarchy());
    EXPECT_FALSE(rig.active("Menu/Main"));
}

TEST_F(Menu, WithoutASoundManagerTheHandlersStillSwitchSilently) {
    open();
    rig.engine().Destroy(rig.object("Sound"));
    // A frame passes so that the destroyed object is really gone before the handler looks for it.
    rig.step();
    const std::size_t before = clicks();
    menu().PlaybtnPressed();
    EXPECT_EQ(shown(), "Loading");
    EXPECT_EQ(clicks(), before);
}

TEST_F(Menu, AMissingPanelIsReportedByTheHandlerThatNeedsIt) {
    open();
    rig.engine().Destroy(rig.object("Menu/Loading"));
    rig.step();
    menu().PlaybtnPressed();
    EXPECT_EQ(shown(), "Main") << "nothing switched";
    ASSERT_FALSE(rig.errors().empty());
    // The message names the menu's field, which tells a scene author which reference to repair.
    EXPECT_NE(rig.errors().back().find("'LoadingPanel'"), std::string::npos) << rig.errors().back();
}

}  // namespace
}  // namespace mr::menus
