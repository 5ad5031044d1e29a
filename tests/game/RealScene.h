#pragma once
// The game's own gameplay scene, loaded from the assets folder with its prefabs, in an engine
// that keeps its preferences in memory (or in `dataDir`).
#include "engine/core/Engine.h"

#include <filesystem>
#include <memory>

namespace mr::game::test {

std::filesystem::path assetsDir();

struct RealScene {
    explicit RealScene(std::filesystem::path dataDir = {});
    // Loads the gameplay scene now; false if it failed (the log says why).
    bool open();
    int gameplayIndex() const;

    std::unique_ptr<Engine> engine;
};

}  // namespace mr::game::test
