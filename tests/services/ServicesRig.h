#pragma once
// A scene rig with every component type of the app and the game's prefabs, so a test scene can
// carry the real services object or rating dialog, or be one of the game's own scene files.
#include "tests/support/LogProbe.h"
#include "tests/support/SceneRig.h"

#include <cstddef>
#include <string>
#include <vector>

namespace mr::services::test {

using mr::test::SceneText;

// The game's scene files of these names (assets/scenes/<name>.json), in this order. With
// `spies`, each gets an object carrying the port spies (PortSpies.h) put first.
std::vector<SceneText> gameScenes(const std::vector<std::string>& names, bool spies = false);

class ServicesRig : public mr::test::SceneRig {
public:
    // Loads scene 0 at once; throws if it does not load.
    explicit ServicesRig(std::vector<SceneText> scenes);

    bool until(const std::function<bool()>& done, double seconds = 5.0) { return runner().until(done, seconds); }
    // Clicks the button at `path` as the player's click would; false if it is not clickable.
    bool click(const std::string& path);

    // Log lines from line `from` on, as written; those that contain `text`.
    std::vector<std::string> lines(std::size_t from = 0) { return log().lines(from); }
    std::vector<std::string> linesWith(const std::string& text, std::size_t from = 0) { return log().linesWith(text, from); }
    bool logged(const std::string& text, std::size_t from = 0) { return log().contains(text, from); }
    std::size_t logMark() { return log().mark(); }
    mr::test::LogProbe log() { return mr::test::LogProbe(engine().log()); }
};

}  // namespace mr::services::test
