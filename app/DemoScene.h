#pragma once
// A small scene built in code that shows the engine running without a window.
namespace mr {
class Engine;
// Registers the demo's component types and puts its two scenes in the build list.
void installDemo(Engine& engine);
}  // namespace mr
