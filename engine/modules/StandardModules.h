#pragma once
namespace mr {
class Engine;
// Adds the platform modules (physics, input, animation, audio, tweens...) and registers their
// component types. Every Engine calls it when it is constructed.
void installStandardModules(Engine& engine);
}  // namespace mr
