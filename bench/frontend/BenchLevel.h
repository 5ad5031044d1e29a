#pragma once
// A crowded scene built in code for the frame-time benchmark, well beyond what a level of the game
// holds: a long track of coloured surface pieces with rails, zone gates with trigger volumes, two
// rows of trees, a primitive-built car driving along with the camera behind it, and a play
// screen's user interface (texts, buttons, a progress bar).
namespace mr {
class Engine;
}

namespace mr::bench {

struct BenchLevelCounts {
    int meshes = 0;
    int uiElements = 0;
    int triggers = 0;
};

// Puts the scene in the build list, loads it and says what it holds.
BenchLevelCounts loadBenchLevel(Engine& engine);

}  // namespace mr::bench
