#pragma once
// Everything the executable adds to a bare engine: the component types of the game's layers
// (content/AllComponents.h) and the player's stored sound switch.
namespace mr {
class Engine;
}

namespace mr::app {
void installContent(Engine& engine);
}  // namespace mr::app
