#pragma once
// The player's sound switch, on the main menu and the pause panel: its button turns every sound
// of the game off or on again, its label says which, and the choice is kept in the stored
// preferences under "SoundOn" (1 on, 0 off; on when missing), so it holds across scenes and
// launches.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Text.h"

#include <string>

namespace mr {
class Engine;
}

namespace mr::screens {

class SoundToggle : public Behaviour {
public:
    static void describe(TypeBuilder<SoundToggle>& t);

    static constexpr const char* kStoredKey = "SoundOn";

    WeakRef<Text> label;
    std::string onText = "Sound: on";
    std::string offText = "Sound: off";

    void OnEnable() override;
    // The button's handler: flips the stored choice and applies it.
    void toggle();

    // Whether the stored choice is on (a missing key is on, anything but 0 is on).
    static bool storedOn(Engine& engine);
    // Applies the stored choice to the engine's audio; run at launch and by every switch.
    static void applyStored(Engine& engine);

private:
    void refresh();
};

}  // namespace mr::screens
