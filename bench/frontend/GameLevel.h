#pragma once
// The game's own first level for the frame-time benchmark: the gameplay scene from the asset
// files, started as the player starts it (a click on the start button).
#include <filesystem>
#include <string>

namespace mr {
class Engine;
}

namespace mr::bench {

// Loads and starts the level; false, with the reason in `why`, if the assets could not be played.
bool startGameLevel(Engine& engine, const std::filesystem::path& assets, std::string& why);

// The asset folder of the source tree the benchmark was built from.
std::filesystem::path sourceAssets();

}  // namespace mr::bench
