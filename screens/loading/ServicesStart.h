#pragma once
// The screens' one call into the services layer: start it with the standard banner at the bottom
// of the screen, not adaptive. Nothing is returned or awaited.
namespace mr {
class Engine;
}

namespace mr::screens {

// Skipped, silently, while the services facade has no instance.
void startServices(Engine& engine);

}  // namespace mr::screens
