#pragma once
// A scene rig with the game's and the menus' components, on the game's initial shared state.
#include "tests/support/SceneRig.h"

namespace mr::menus::test {

using mr::test::SceneText;

class MenuRig : public mr::test::SceneRig {
public:
    // Loads scene 0 at once; throws if it does not load.
    explicit MenuRig(std::vector<SceneText> scenes, EngineOptions options = quietOptions());
};

// Loads `json` as a scene of a fresh rig's engine and returns the loader's error (empty if the
// scene loaded).
std::string loadError(const std::string& json);

}  // namespace mr::menus::test
