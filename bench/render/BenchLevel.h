#pragma once
// A level-sized scene built in code for the frame-time benchmark: a track of coloured surface
// pieces with rails, zone gates with trigger volumes, trees, a primitive-built car driving along
// with the camera behind it, and the play screen's user interface (texts, buttons, a progress bar).
namespace mr {
class Engine;
}

namespace mr::bench {

struct BenchLevelCounts {
    int meshes = 0;
    int uiElements = 0;
    int triggers = 0;
};

// Puts the level in the build list, loads it and says what it holds.
BenchLevelCounts loadBenchLevel(Engine& engine);

}  // namespace mr::bench
