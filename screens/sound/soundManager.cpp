#include "screens/sound/soundManager.h"

#include "engine/audio/AudioClipField.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr::screens {

void soundManager::describe(TypeBuilder<soundManager>& t) {
    t.field(audioClipField("click", &soundManager::click)).field("source", &soundManager::source).handler("Click", &soundManager::Click);
}

void soundManager::Awake() {
    // A scene holding a sound manager may open many times; only the newest one is used, so an
    // older one kept across loads is discarded rather than piling up.
    soundManager* previous = instance.get();
    instance.reset(this);
    engine().DontDestroyOnLoad(gameObject());
    if (previous && previous != this && &previous->engine() == &engine()) engine().Destroy(previous->gameObject());
}

void soundManager::Click() {
    AudioSource* s = source.get();
    if (click && s) s->PlayOneShot(click);
}

void soundManager::playClick() {
    if (soundManager* manager = instance.get()) manager->Click();
}

}  // namespace mr::screens
