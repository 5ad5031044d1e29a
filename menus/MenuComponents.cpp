#include "menus/MenuComponents.h"

#include "engine/core/Engine.h"
#include "menus/decor/FPSDisplay.h"
#include "menus/decor/InstallButtonAnimation.h"
#include "menus/decor/RotateObject.h"
#include "menus/loading/Loading.h"
#include "menus/mainmenu/MainMenu.h"
#include "menus/shop/LevelSelection.h"
#include "menus/shop/charcterSelection.h"
#include "menus/shop/showcoins.h"
#include "menus/shop/unlockchar.h"
#include "menus/sound/SoundToggle.h"
#include "menus/sound/soundManager.h"
#include "menus/testers/CharacterTest.h"
#include "menus/testers/DrawGizmo.h"
#include "menus/testers/IconAds.h"
#include "menus/testers/LerpTest.h"
#include "menus/testers/PlayerMovement.h"
#include "menus/testers/movement.h"
#include "menus/timed/EnableObjectAfterDelay.h"
#include "menus/timed/SortEnableObjectAfterDelay.h"

namespace mr::menus {

void registerMenuComponents(Engine& engine) {
    TypeRegistry& types = engine.types();
    if (types.find("MainMenu")) return;  // already registered with this engine
    types.add<Loading>("Loading");
    types.add<MainMenu>("MainMenu");
    types.add<LevelSelection>("LevelSelection");
    types.add<charcterSelection>("charcterSelection");
    types.add<unlockchar>("unlockchar");
    types.add<showcoins>("showcoins");
    types.add<soundManager>("soundManager");
    types.add<SoundToggle>("SoundToggle");
    types.add<EnableObjectAfterDelay>("EnableObjectAfterDelay");
    types.add<SortEnableObjectAfterDelay>("SortEnableObjectAfterDelay");
    types.add<RotateObject>("RotateObject");
    types.add<InstallButtonAnimation>("InstallButtonAnimation");
    types.add<FPSDisplay>("FPSDisplay");
    types.add<LerpTest>("LerpTest");
    types.add<movement>("movement");
    types.add<DrawGizmo>("DrawGizmo");
    types.add<CharacterTest>("CharacterTest");
    types.add<PlayerMovement>("PlayerMovement");
    types.add<IconAds>("IconAds");
}

}  // namespace mr::menus
