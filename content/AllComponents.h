#pragma once
// Every component type of the game's layers, registered in one call. The game's scenes mix the
// layers (the gameplay scene's level-complete panel carries a menus component, the harness scenes
// the placements), so whatever loads them whole (the app, the tests of whole scenes, the
// benchmarks) registers this set rather than assembling one by hand.
namespace mr {
class Engine;
}

namespace mr::content {

void registerAllComponents(Engine& engine);

}  // namespace mr::content
