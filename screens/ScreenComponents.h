#pragma once
namespace mr {
class Engine;
}

namespace mr::screens {

// Registers what the menu and the gameplay screens both carry (the loading bar, the timed
// activations, the click sound) with the engine's type tables. The game's and the menus'
// registrations call it; calling it again does nothing.
void registerScreenComponents(Engine& engine);

}  // namespace mr::screens
