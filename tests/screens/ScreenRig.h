#pragma once
// A scene rig with only the screen components: what the menu and the gameplay screens share is
// tested without either of them.
#include "tests/support/SceneRig.h"

namespace mr::screens::test {

using mr::test::SceneText;

class ScreenRig : public mr::test::SceneRig {
public:
    // Loads scene 0 at once; throws if it does not load.
    explicit ScreenRig(std::vector<SceneText> scenes, EngineOptions options = quietOptions());
};

// Loads `json` as a scene of a fresh rig's engine and returns the loader's error (empty if the
// scene loaded).
std::string loadError(const std::string& json);

}  // namespace mr::screens::test
