/*
 * Keeps the choice in the preferences rather than in a member: toggle writes it, then applyStored
 * and refresh each read it back to set the volume and the label.
 */
#include "screens/sound/SoundToggle.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "screens/sound/soundManager.h"

namespace mr::screens {

void SoundToggle::describe(TypeBuilder<SoundToggle>& t) {
    t.field("label", &SoundToggle::label)
        .field("onText", &SoundToggle::onText)
        .field("offText", &SoundToggle::offText)
        .handler("toggle", &SoundToggle::toggle);
}

bool SoundToggle::storedOn(Engine& engine) { return engine.prefs().GetInt(kStoredKey, 1) != 0; }

void SoundToggle::applyStored(Engine& engine) {
    // Without an audio module only the volume change is skipped; the choice stays stored.
    if (AudioModule* audio = engine.findModule<AudioModule>()) audio->setMasterVolume(storedOn(engine) ? 1.0f : 0.0f);
}

void SoundToggle::OnEnable() {
    applyStored(engine());
    refresh();
}

void SoundToggle::toggle() {
    const bool on = !storedOn(engine());
    // Must come before the two calls below, which read the stored value. A stored 5 counts as on,
    // so it flips to 0.
    engine().prefs().SetInt(kStoredKey, on ? 1 : 0);
    applyStored(engine());
    refresh();
    soundManager::playClick();  // heard only once the sound is back on
}

void SoundToggle::refresh() {
    if (Text* text = label.get()) text->setText(storedOn(engine()) ? onText : offText);
}

}  // namespace mr::screens
