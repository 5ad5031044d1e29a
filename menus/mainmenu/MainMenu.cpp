/*
 * Switches between four panels by comparing object names, and prepares the stored progress each
 * time the menu is enabled. Each button handler plays the click, then goes through show(), which
 * resolves the panel reference to its object's name and lets disableEnablePanel() switch all four.
 * Play leads straight to the loading panel; the character panel is reached from the level panel's
 * back button.
 */
#include "menus/mainmenu/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "screens/sound/soundManager.h"

namespace mr::menus {

using game::constant;

void MainMenu::describe(TypeBuilder<MainMenu>& t) {
    t.field("MainMenuPanel", &MainMenu::MainMenuPanel)
        .required()
        .field("CharcterPanel", &MainMenu::CharcterPanel)
        .required()
        .field("LevelPanel", &MainMenu::LevelPanel)
        .required()
        .field("LoadingPanel", &MainMenu::LoadingPanel)
        .required()
        .handler("PlaybtnPressed", &MainMenu::PlaybtnPressed)
        .handler("backCharacterPressed", &MainMenu::backCharacterPressed)
        .handler("CharcterPlaybtnPressed", &MainMenu::CharcterPlaybtnPressed)
        .handler("backLevelSelection", &MainMenu::backLevelSelection)
        .handler("levelBtnPressed", &MainMenu::levelBtnPressed);
}

void MainMenu::OnEnable() {
    setPlayerPrefs();
    // The flag works once: it is cleared as it is used, so the next enable opens the main panel
    // unless it is set again.
    if (constant::isLevelSelectionFromGamePlay) {
        constant::isLevelSelectionFromGamePlay = false;
        show(LevelPanel, "LevelPanel");
    } else {
        show(MainMenuPanel, "MainMenuPanel");
    }
}

void MainMenu::PlaybtnPressed() {
    click();
    show(LoadingPanel, "LoadingPanel");
}

void MainMenu::backCharacterPressed() {
    click();
    show(MainMenuPanel, "MainMenuPanel");
}

void MainMenu::CharcterPlaybtnPressed() {
    click();
    show(LevelPanel, "LevelPanel");
}

void MainMenu::backLevelSelection() {
    click();
    show(CharcterPanel, "CharcterPanel");
}

// The level is stored before the switch, so it stays chosen even when the loading panel is missing
// and show() only logs.
void MainMenu::levelBtnPressed(int levelno) {
    click();
    // No range check: the gameplay screen plays the stored level whatever is chosen here.
    constant::currentLevel = levelno;
    show(LoadingPanel, "LoadingPanel");
}

void MainMenu::disableEnablePanel(const std::string& panelName) {
    // Empty references are skipped, and panels sharing one object name would be switched on
    // together.
    for (const WeakRef<GameObject>* panel : {&MainMenuPanel, &CharcterPanel, &LevelPanel, &LoadingPanel}) {
        if (GameObject* o = panel->get()) o->SetActive(o->name() == panelName);
    }
}

void MainMenu::show(const WeakRef<GameObject>& panel, const char* field) {
    if (GameObject* o = panel.get()) {
        // Copied: hiding and showing panels runs scene code that could rename objects.
        disableEnablePanel(std::string(o->name()));
        return;
    }
    log().error("MainMenu on '" + gameObject().path() + "': field '" + field + "' names no panel; nothing switched");
}

void MainMenu::setPlayerPrefs() {
    Preferences& prefs = engine().prefs();
    // The test is for the key, not its value, so progress already stored is never overwritten.
    if (!prefs.HasKey(constant::unlockLevel)) prefs.SetInt(constant::unlockLevel, 1);
    if (!prefs.HasKey(constant::perIdKey(constant::unlockCharcter, 1))) {
        constant::setPlayerPrefs(prefs, constant::unlockCharcter, 1, 1);
    }
}

void MainMenu::click() { screens::soundManager::playClick(); }

}  // namespace mr::menus
