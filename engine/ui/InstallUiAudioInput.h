#pragma once
namespace mr {
class Engine;
// Registers the user-interface, audio, input and drawing component types and adds the Input,
// UiAnimationModule and AudioModule modules, in that order.
void installUiAudioInput(Engine& engine);
}  // namespace mr
