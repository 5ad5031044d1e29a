#pragma once
// The components of the demo scenes (assets/scenes/Demo.json and DemoFinish.json), which show
// the engine running without a window: a spinner that counts down to the next scene, a button
// bound to it, and a finish scene that asks the app to quit.
namespace mr {
class Engine;
// Registers the demo's component types.
void installDemo(Engine& engine);
}  // namespace mr
