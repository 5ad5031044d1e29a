/*
 * Connects the gameplay code to one engine by name. Component types go into the engine's type
 * registry, the campaign's level maker into its prefab makers, and the variables of `constant`
 * into its static-state table. The registry also serves as the record of whether this has already
 * been done, so a repeated call changes nothing.
 */
#include "game/GameComponents.h"

#include "engine/core/Engine.h"
#include "engine/reflect/StaticState.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/PrefabMakers.h"
#include "game/campaign/CampaignLevels.h"
#include "game/constant.h"
#include "game/forms/FormTweens.h"
#include "game/forms/PlayerStates.h"
#include "game/forms/SwitchPop.h"
#include "game/hud/FirstSignCaption.h"
#include "game/hud/FormButtons.h"
#include "game/hud/LevelCaption.h"
#include "game/hud/RaceControls.h"
#include "game/hud/RaceProgress.h"
#include "game/hud/RaceSounds.h"
#include "game/hud/RefusedPressCue.h"
#include "game/hud/RunSummary.h"
#include "game/hud/WrongFormCue.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/level/StartFormPicker.h"
#include "game/player/CameraFollow.h"
#include "game/player/CharacterMovement.h"
#include "game/player/PlayerController.h"
#include "game/track/CarTrigger.h"
#include "game/track/checkPoints.h"
#include "game/track/OpeningBlocker.h"
#include "game/track/TriggerPlayer.h"
#include "game/track/ZoneSign.h"
#include "screens/ScreenComponents.h"

#include <string>

namespace mr::game {

void registerGameComponents(Engine& engine) {
    TypeRegistry& types = engine.types();
    // One type stands for the whole set, so this name must match the one added below. If
    // "GamePlay" were registered elsewhere first, everything after this line would be skipped, the
    // static state included.
    if (types.find("GamePlay")) return;  // already registered with this engine
    screens::registerScreenComponents(engine);
    // Levels under this folder name come from a function instead of a stored prefab.
    engine.prefabMakers().add(campaign::kFolder, campaign::makeLevel);
    // The string is the name scene files and bindings use, and the template argument is the class
    // behind it. They are equal throughout this list, but renaming a class must not change its
    // string, or existing scenes stop finding the component.
    types.add<GameManager>("GameManager");
    types.add<GamePlay>("GamePlay");
    types.add<LevelController>("LevelController");
    types.add<StartFormPicker>("StartFormPicker");
    types.add<PlayerStates>("PlayerStates");
    types.add<SwitchPop>("SwitchPop");
    types.add<PlayerController>("PlayerController");
    types.add<CharacterMovement>("CharacterMovement");
    types.add<CameraFollow>("CameraFollow");
    types.add<TriggerPlayer>("TriggerPlayer");
    types.add<checkPoints>("checkPoints");
    types.add<CarTrigger>("CarTrigger");
    types.add<ZoneSign>("ZoneSign");
    types.add<OpeningBlocker>("OpeningBlocker");
    types.add<RaceControls>("RaceControls");
    types.add<FormButtons>("FormButtons");
    types.add<WrongFormCue>("WrongFormCue");
    types.add<RefusedPressCue>("RefusedPressCue");
    types.add<RaceProgress>("RaceProgress");
    types.add<LevelCaption>("LevelCaption");
    types.add<FirstSignCaption>("FirstSignCaption");
    types.add<RunSummary>("RunSummary");
    types.add<RaceSounds>("RaceSounds");

    // Entries made with field() point straight at the variables of `constant`, which are static:
    // engines in the same process share them, and a write through the table changes what the game
    // reads. Entries made with readOnly() hand out a fresh std::string from a function, so there
    // is no address to write through.
    engine.statics()
        .add("constant")
        .field("currentLevel", &constant::currentLevel)
        .field("currentPlayer", &constant::currentPlayer)
        .readOnly("unlockLevel", [] { return std::string(constant::unlockLevel); })
        .readOnly("unlockCharcter", [] { return std::string(constant::unlockCharcter); })
        .readOnly("coins", [] { return std::string(constant::coins); })
        .field("isLevelSelectionFromGamePlay", &constant::isLevelSelectionFromGamePlay)
        .field("totallevel", &constant::totallevel)
        .field("isGame_Start", &constant::isGame_Start)
        .field("currentplaynumbertoenable", &constant::currentplaynumbertoenable)
        .field("isStopTochangeRequired", &constant::isStopTochangeRequired)
        .field("gameplaycoinConter", &constant::gameplaycoinConter);
}

}  // namespace mr::game
