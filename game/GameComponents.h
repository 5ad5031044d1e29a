#pragma once
namespace mr {
class Engine;
}

namespace mr::game {

// Registers the gameplay components, and the screen components the gameplay scene carries, with
// the engine's type tables (scene files, bindings, the driver), and the game's shared state with
// its static-state table.
void registerGameComponents(Engine& engine);

}  // namespace mr::game
