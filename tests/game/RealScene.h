#pragma once
// The game's own gameplay scene, loaded from the assets folder with its prefabs, in an engine
// that keeps its preferences in memory (or in `dataDir`).
#include "engine/core/Engine.h"
#include "tests/support/Assets.h"

#include <filesystem>
#include <memory>

namespace mr::game::test {

using mr::test::assetsDir;

// The level numbers the two hand-made levels (prefabs Level1 and Level2) play as in the campaign.
inline constexpr int kStreetLevel = 7;
inline constexpr int kRailsLevel = 12;

struct RealScene {
    explicit RealScene(std::filesystem::path dataDir = {});
    // Loads the gameplay scene now; false if it failed (the log says why).
    bool open();
    // Stores `level` as the level to play, loads the scene, lets it settle and presses start:
    // the race is on. False if the scene failed to load.
    bool startRaceAt(int level);
    int gameplayIndex() const;

    std::unique_ptr<Engine> engine;
};

}  // namespace mr::game::test
