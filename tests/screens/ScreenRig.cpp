/*
 * Binds the general scene rig and its load-error helper to registerScreenComponents, so both read
 * scenes with the same component set.
 */
#include "tests/screens/ScreenRig.h"

#include "screens/ScreenComponents.h"

namespace mr::screens::test {

ScreenRig::ScreenRig(std::vector<SceneText> scenes, EngineOptions options)
    : SceneRig(std::move(scenes), registerScreenComponents, std::move(options)) {}

std::string loadError(const std::string& json) { return mr::test::sceneLoadError(json, registerScreenComponents); }

}  // namespace mr::screens::test
