/*
 * Sets up engines for menu tests by registering the game's components and then the menus'; the rig
 * and the load-error check share that step, but only the rig resets the shared constants.
 */
#include "tests/menus/MenuRig.h"

#include "game/GameComponents.h"
#include "game/constant.h"
#include "menus/MenuComponents.h"

namespace mr::menus::test {

namespace {

void installMenus(Engine& engine) {
    game::registerGameComponents(engine);
    registerMenuComponents(engine);
}

}  // namespace

MenuRig::MenuRig(std::vector<SceneText> scenes, EngineOptions options)
    : SceneRig(std::move(scenes),
               [](Engine& engine) {
                   installMenus(engine);
                   // The reset comes first, or it could undo the level count set next.
                   game::constant::restoreInitialValues();
                   game::constant::totallevel = 2;  // the rigs' level lists hold two levels
               },
               std::move(options)) {}

std::string loadError(const std::string& json) { return mr::test::sceneLoadError(json, installMenus); }

}  // namespace mr::menus::test
