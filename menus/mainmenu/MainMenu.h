#pragma once
// The menu scene's panel switcher: four panels (main, characters, levels, loading), exactly one
// shown after any button. Each time the menu is enabled it writes the first-run defaults of the
// stored progress; the level buttons write the chosen level into the shared game state.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <string>

namespace mr::menus {

class MainMenu : public Behaviour {
public:
    static void describe(TypeBuilder<MainMenu>& t);

    WeakRef<GameObject> MainMenuPanel;
    WeakRef<GameObject> CharcterPanel;
    WeakRef<GameObject> LevelPanel;
    WeakRef<GameObject> LoadingPanel;

    void OnEnable() override;

    void PlaybtnPressed();
    void backCharacterPressed();
    void CharcterPlaybtnPressed();
    void backLevelSelection();
    void levelBtnPressed(int levelno);

private:
    // Shows each panel whose object name equals `panelName`, hides the others.
    void disableEnablePanel(const std::string& panelName);
    // Shows the panel `panel` names (by its name); logs and changes nothing if it is missing.
    void show(const WeakRef<GameObject>& panel, const char* field);
    void setPlayerPrefs();
    void click();
};

}  // namespace mr::menus
