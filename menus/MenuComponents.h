#pragma once
namespace mr {
class Engine;
}

namespace mr::menus {

// Registers the menus' components (main menu, level selection, shop, small scene behaviours),
// and what they share with the gameplay screen, with the engine's type tables.
void registerMenuComponents(Engine& engine);

}  // namespace mr::menus
