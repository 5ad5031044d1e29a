/*
 * Polls the race's state every frame and plays a sound where it differs from the state remembered
 * from the frame before. The start of a race plays the signal and enables the character's sources;
 * during it, the time scale holds or releases those loops, a changed form plays its tone, and the
 * form's speed sets the pitch. The win is detected apart from this, since a race that has ended no
 * longer counts as running.
 */
#include "game/hud/RaceSounds.h"

#include "engine/audio/AudioClipField.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "game/forms/PlayerStates.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/CharacterMovement.h"
#include "game/player/PlayerController.h"

namespace mr::game {

void RaceSounds::describe(TypeBuilder<RaceSounds>& t) {
    t.field("gameplay", &RaceSounds::gameplay)
        .field("startSound", &RaceSounds::startSound)
        .field(audioClipField("finishJingle", &RaceSounds::finishJingle))
        .field("idlePitch", &RaceSounds::idlePitch)
        .field("pitchPerSpeed", &RaceSounds::pitchPerSpeed);
}

void RaceSounds::holdLoops(PlayerController& controller, bool hold) {
    // Acts only on a change, so the sources get one Pause or UnPause per transition and not one
    // each frame.
    if (hold == held_) return;
    held_ = hold;
    for (const auto& ref : controller.audiosorce) {
        if (AudioSource* source = ref.get()) {
            if (hold) {
                source->Pause();
            } else {
                source->UnPause();
            }
        }
    }
}

void RaceSounds::Update() {
    const GamePlay* screen = gameplay.get();
    GameManager* registry = GameManager::get();
    PlayerController* controller = registry ? registry->playerController.get() : nullptr;
    const bool racing = screen && controller && constant::isGame_Start && !screen->once;
    if (racing && !racing_) {
        if (AudioSource* start = startSound.get(); start && start->clip) start->PlayOneShot(start->clip);
        // A hold left from an earlier race would make holdLoops skip this one's first pause.
        held_ = false;
        controller->EnableAudioSorce();
        // Taking the starting form as known keeps it from sounding like a switch.
        form_ = controller->GetCurrent_Player();
    }
    racing_ = racing;
    // Must come before the early return below: `once` is part of a win and makes `racing` false.
    const bool won = screen && screen->once && screen->levelCompletePanel && screen->levelCompletePanel->activeInHierarchy();
    if (won && !cheered_) {
        // Nothing clears this flag, so the component cheers at most once.
        cheered_ = true;
        if (AudioSource* source = startSound.get(); source && finishJingle) source->PlayOneShot(finishJingle);
    }
    if (!racing) return;

    // A paused or failed race stands still: so does its engine.
    holdLoops(*controller, engine().time().timeScale() == 0.0f);
    PlayerStates* form = controller->GetCurrent_Player();
    if (form != form_) {
        form_ = form;
        if (form) form->playsound();
    }
    const CharacterMovement* movement = form ? form->cm.get() : nullptr;
    const float speed = movement ? movement->moveSpeed : 0.0f;
    for (const auto& ref : controller->audiosorce) {
        // At the default values a speed of 500 gives 0.7 + 0.0008 * 500 = 1.1; without a form or
        // movement the pitch is idlePitch.
        if (AudioSource* source = ref.get()) source->pitch = idlePitch + pitchPerSpeed * speed;
    }
}

}  // namespace mr::game
