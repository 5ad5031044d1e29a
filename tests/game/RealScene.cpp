/*
 * Boots an engine able to load the shipped gameplay scene and, on request, drives it into a
 * running race. Construction registers the components and installs the build list first, because
 * opening finds the scene by name in that list.
 */
#include "tests/game/RealScene.h"

#include "content/AllComponents.h"
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/scene/BuildList.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "tests/support/Assets.h"

#include <cstdlib>

namespace mr::game::test {

RealScene::RealScene(std::filesystem::path dataDir) : engine(std::make_unique<Engine>(EngineOptions{false, std::move(dataDir)})) {
    // These values are shared by the whole process, so what an earlier test changed is undone
    // first.
    constant::restoreInitialValues();
    content::registerAllComponents(*engine);
    installBuildList(*engine, assetsDir());
}

int RealScene::gameplayIndex() const { return engine->scenes().indexOf("Gameplay"); }

// A negative index means the list has no such scene; the check then stops before any load is
// tried.
bool RealScene::open() { return gameplayIndex() >= 0 && engine->loadSceneNow(gameplayIndex()); }

bool RealScene::startRaceAt(int level) {
    engine->prefs().SetInt(constant::unlockLevel, level);
    if (!open()) return false;
    HeadlessRunner(*engine).step(10);
    GameManager::get()->gameplay->startbtnPressed();
    return true;
}

}  // namespace mr::game::test
