// The player's sound switch: it flips the stored choice, mutes and unmutes every source at once,
// says which in its label, and a missing or damaged stored value counts as on.
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "screens/sound/SoundToggle.h"
#include "tests/screens/ScreenRig.h"

#include <gtest/gtest.h>

namespace mr::screens {
namespace {

using test::ScreenRig;

TEST(SoundToggle, FlipsTheStoredChoiceAndMutesEverySource) {
    ScreenRig rig{{{"Empty", R"({"objects": []})"}}};
    Engine& e = rig.engine();
    AudioModule& audio = *e.findModule<AudioModule>();
    GameObject& speaker = e.createObject("Speaker");
    auto& source = *speaker.AddComponent<AudioSource>();
    // The tone lasts two seconds and loops, so the source still has a playing voice whenever its
    // gain is read below.
    source.clip = std::make_shared<AudioClip>(AudioClip::tone("hum", 200.0f, 2.0f, 0.5f));
    source.loop = true;
    source.Play();
    GameObject& button = e.createObject("SoundButton");
    auto& label = *e.createObject("Label", &button).AddComponent<Text>();
    auto& toggle = *button.AddComponent<SoundToggle>();
    toggle.label = &label;
    // The label is assigned only after AddComponent, so hiding and showing the button enables the
    // toggle again with its label in place.
    button.SetActive(false);
    button.SetActive(true);
    e.runFrame();
    EXPECT_EQ(label.text, "Sound: on") << "no stored choice: on";
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_NEAR(source.mainVoice()->sentGain, 1.0f, 1e-6);

    toggle.toggle();
    // The gain is read after a frame has run, so that the voice has been updated with the new
    // volume.
    e.runFrame();
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(e.prefs().GetInt(SoundToggle::kStoredKey, -1), 0);
    EXPECT_EQ(label.text, "Sound: off");
    EXPECT_EQ(source.mainVoice()->sentGain, 0.0f) << "a sound already playing goes quiet too";

    toggle.toggle();
    e.runFrame();
    EXPECT_EQ(e.prefs().GetInt(SoundToggle::kStoredKey, -1), 1);
    EXPECT_EQ(label.text, "Sound: on");
    EXPECT_NEAR(source.mainVoice()->sentGain, 1.0f, 1e-6);
}

TEST(SoundToggle, TheStoredChoiceHoldsWhenASwitchIsShownAndAtLaunch) {
    struct Case {
        int stored;  // -1: no key
        bool on;
    };
    // Only a stored 0 means off. No key, 1 and the out-of-range 7 all count as on.
    for (const Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{7, true}}) {
        SCOPED_TRACE(c.stored);
        ScreenRig rig{{{"Empty", R"({"objects": []})"}}};
        Engine& e = rig.engine();
        if (c.stored >= 0) e.prefs().SetInt(SoundToggle::kStoredKey, c.stored);
        SoundToggle::applyStored(e);
        EXPECT_EQ(e.findModule<AudioModule>()->masterVolume(), c.on ? 1.0f : 0.0f);
        EXPECT_EQ(SoundToggle::storedOn(e), c.on);
        // With no key stored, the fallback of -1 comes back only if applyStored and storedOn did
        // not write their default of "on" into the preferences.
        EXPECT_EQ(e.prefs().GetInt(SoundToggle::kStoredKey, -1), c.stored) << "reading stores nothing";
    }
}

}  // namespace
}  // namespace mr::screens
