/*
 * Fills an engine's type tables with the menu components, each under a fixed name, after the
 * screen components they share with gameplay. The MainMenu entry doubles as the mark that this has
 * run, so a repeated call returns before adding anything.
 */
#include "menus/MenuComponents.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "menus/decor/FPSDisplay.h"
#include "menus/decor/InstallButtonAnimation.h"
#include "menus/decor/RotateObject.h"
#include "menus/levelcomplete/CoinFlight.h"
#include "menus/levelcomplete/sortCoinsRewardedChecked.h"
#include "menus/mainmenu/MainMenu.h"
#include "menus/shop/charcterSelection.h"
#include "menus/shop/LevelSelection.h"
#include "menus/shop/NextLevelMark.h"
#include "menus/shop/showcoins.h"
#include "menus/shop/unlockchar.h"
#include "menus/testers/CharacterTest.h"
#include "menus/testers/DrawGizmo.h"
#include "menus/testers/IconAds.h"
#include "menus/testers/LerpTest.h"
#include "menus/testers/movement.h"
#include "menus/testers/PlayerMovement.h"
#include "screens/ScreenComponents.h"

namespace mr::menus {

void registerMenuComponents(Engine& engine) {
    TypeRegistry& types = engine.types();
    // The engine's own table is asked rather than a static flag, so a second engine still gets its
    // full set. MainMenu has to stay registered below under this exact name, or the test would
    // stop recognising an engine that is already filled.
    if (types.find("MainMenu")) return;  // already registered with this engine
    screens::registerScreenComponents(engine);
    types.add<MainMenu>("MainMenu");
    types.add<LevelSelection>("LevelSelection");
    types.add<charcterSelection>("charcterSelection");
    types.add<unlockchar>("unlockchar");
    types.add<showcoins>("showcoins");
    types.add<CoinFlight>("CoinFlight");
    types.add<NextLevelMark>("NextLevelMark");
    types.add<RotateObject>("RotateObject");
    types.add<InstallButtonAnimation>("InstallButtonAnimation");
    types.add<FPSDisplay>("FPSDisplay");
    types.add<LerpTest>("LerpTest");
    types.add<movement>("movement");
    types.add<DrawGizmo>("DrawGizmo");
    types.add<CharacterTest>("CharacterTest");
    types.add<PlayerMovement>("PlayerMovement");
    types.add<IconAds>("IconAds");
    types.add<sortCoinsRewardedChecked>("sortCoinsRewardedChecked");
}

}  // namespace mr::menus
