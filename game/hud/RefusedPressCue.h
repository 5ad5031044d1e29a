#pragma once
// Says why a form press did nothing: while a decision zone holds the racer, a key or button of a
// form it does not allow is refused (the zone's rule); the player then sees for a moment which
// forms the zone allows ("Only Air wing or Helicopter here") and hears a short low buzz. Keys and
// taps meet the same cue, as both come through the gameplay screen's Change_Players.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace mr::game {

class GamePlay;

class RefusedPressCue : public Behaviour {
public:
    static void describe(TypeBuilder<RefusedPressCue>& t);

    WeakRef<GamePlay> gameplay;
    WeakRef<Text> hint;          // its object shows while the cue holds
    WeakRef<AudioSource> sound;  // plays `buzz` once per refused press
    std::shared_ptr<const AudioClip> buzz;
    float showFor = 1.5f;        // seconds of game time

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    bool showing() const { return shownAt_ >= 0.0; }

private:
    void show();

    int seen_ = 0;  // refused presses already told
    double shownAt_ = -1.0;
    std::string line_;
};

}  // namespace mr::game
