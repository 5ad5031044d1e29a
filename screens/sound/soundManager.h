#pragma once
// The single click-sound player. The most recently created one is the instance every button
// handler of the menu, the shop and the gameplay screen plays its click through; its object
// survives scene changes.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <memory>

namespace mr::screens {

class soundManager : public Behaviour {
public:
    static void describe(TypeBuilder<soundManager>& t);

    // The current sound manager, or none (also once its object is destroyed).
    static inline WeakRef<soundManager> instance;

    std::shared_ptr<const AudioClip> click;
    WeakRef<AudioSource> source;

    void Awake() override;

    // Plays the click once, over earlier clicks; silent without a clip or a source.
    void Click();

    // What every handler calls first: the instance's Click, skipped when there is no instance.
    static void playClick();
};

}  // namespace mr::screens
