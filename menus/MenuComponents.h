#pragma once
namespace mr {
class Engine;
}

namespace mr::menus {

// Registers the menus' components (loading screens, main menu, shop, click sound, timed
// activation, small scene behaviours) with the engine's type tables.
void registerMenuComponents(Engine& engine);

}  // namespace mr::menus
