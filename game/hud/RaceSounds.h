#pragma once
// What a race sounds like: a start signal when the race begins, the character's engine loop while
// it runs (its pitch rising with the speed, held while the race is paused or failed), and the new
// form's own tone at every form switch, and a jingle as the racer crosses the Finish. The loop
// stops with the win (the gameplay screen stops the character's sounds then).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <memory>

namespace mr::game {

class GamePlay;
class PlayerController;
class PlayerStates;

class RaceSounds : public Behaviour {
public:
    static void describe(TypeBuilder<RaceSounds>& t);

    WeakRef<GamePlay> gameplay;
    WeakRef<AudioSource> startSound;  // its clip plays once as the race starts
    std::shared_ptr<const AudioClip> finishJingle;  // played through the same source on a win
    float idlePitch = 0.7f;           // the engine loop's pitch at a standstill
    float pitchPerSpeed = 0.0008f;    // and how much each unit of forward speed adds

    void Update() override;

private:
    void holdLoops(PlayerController& controller, bool hold);

    bool racing_ = false;
    bool cheered_ = false;
    bool held_ = false;
    const PlayerStates* form_ = nullptr;
};

}  // namespace mr::game
