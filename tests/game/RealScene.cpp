/*
 * Sets up an engine with the components of the services, ads, game and menus, installs the build
 * list for the assets folder, and loads the gameplay scene on request.
 */
#include "tests/game/RealScene.h"

#include "engine/scene/BuildList.h"
#include "game/GameComponents.h"
#include "game/constant.h"
#include "ads/AdsComponents.h"
#include "menus/MenuComponents.h"
#include "services/ServicesComponents.h"

#include <cstdlib>

namespace mr::game::test {

std::filesystem::path assetsDir() {
    const char* root = std::getenv("MORPHRACE_SOURCE_DIR");
    // An empty variable counts as unset and falls back to the compiled-in directory.
    return std::filesystem::path(root && *root ? root : MORPHRACE_SOURCE_DIR) / "assets";
}

RealScene::RealScene(std::filesystem::path dataDir) : engine(std::make_unique<Engine>(EngineOptions{false, std::move(dataDir)})) {
    constant::restoreInitialValues();
    services::registerServicesComponents(*engine);
    ads::registerAdsComponents(*engine);
    registerGameComponents(*engine);
    menus::registerMenuComponents(*engine);
    installBuildList(*engine, assetsDir());
}

int RealScene::gameplayIndex() const { return engine->scenes().indexOf("Gameplay"); }

// With a negative index nothing is loaded and the result is false.
bool RealScene::open() { return gameplayIndex() >= 0 && engine->loadSceneNow(gameplayIndex()); }

}  // namespace mr::game::test
