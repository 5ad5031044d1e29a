/*
 * Holds the character's forms, keeps one of them active, and turns what the track reports into
 * speed, rotation and the end of the level. SetCurrent_Player chooses currentPlayer, and the zone
 * methods act on that form or return when there is none. Make_Decision records its verdict in
 * zoneCall_, while noteAcceptingZone and acceptedAhead share a note of how far along z the current
 * form has been accepted; Reverse_Decision clears both. Finish and failure triggers are passed to
 * GamePlay through the registry.
 */
#include "game/player/PlayerController.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/CharacterMovement.h"

namespace mr::game {

void PlayerController::describe(TypeBuilder<PlayerController>& t) {
    t.field("startPlayer_no", &PlayerController::startPlayer_no)
        .field("totalPlayer", &PlayerController::totalPlayer)
        .field("currentPlayer", &PlayerController::currentPlayer)
        .field("audiosorce", &PlayerController::audiosorce)
        .handler("SetCurrent_Player", &PlayerController::SetCurrent_Player)
        .handler("Reverse_Decision", &PlayerController::Reverse_Decision)
        .handler("Rotation_Set_Default", &PlayerController::Rotation_Set_Default)
        .handler("DisableAudioSorce", &PlayerController::DisableAudioSorce)
        .handler("EnableAudioSorce", &PlayerController::EnableAudioSorce);
}

void PlayerController::OnEnable() {
    DisableAudioSorce();
    SetCurrent_Player(startPlayer_no);
}

void PlayerController::Start() {
    // Until this runs, GamePlay's form buttons and the level's first placement find no character
    // in the registry.
    if (GameManager* registry = GameManager::get()) registry->playerController.reset(this);
}

void PlayerController::OnTriggerEnter(Collider& other) {
    GameManager* registry = GameManager::get();
    if (!registry) return;
    const GameObject& o = other.gameObject();
    if (o.CompareTag("Finish")) {
        // Repeated triggers need no guard here, because GamePlay ignores any end after the first.
        if (GamePlay* gameplay = registry->gameplay.get()) gameplay->winGame();
    } else if (o.CompareTag("failed")) {
        if (GamePlay* gameplay = registry->gameplay.get()) gameplay->FailedGame();
    }
}

void PlayerController::SetCurrent_Player(int playerNo) {
    for (const auto& form : totalPlayer) {
        if (PlayerStates* f = form.get()) f->gameObject().SetActive(false);
    }
    // The forms are already switched off at this point, so a number outside the list, or an empty
    // entry, leaves none showing and currentPlayer as it was.
    if (playerNo < 0 || static_cast<std::size_t>(playerNo) >= totalPlayer.size()) return;
    PlayerStates* chosen = totalPlayer[static_cast<std::size_t>(playerNo)].get();
    if (!chosen) return;
    chosen->gameObject().SetActive(true);
    currentPlayer.reset(chosen);
}

void PlayerController::Make_Decision(AvailableState available, bool isStop,
                                     const std::vector<Player_Rotation>& /*Desired_rotation*/,
                                     AvailableState notrequired) {
    PlayerStates* form = currentPlayer.get();
    if (!form) return;
    zoneCall_.demanded = available;
    // The match is tested first, so the demanded form speeds up even in a zone with isStop set.
    // Any other form is stopped if isStop is set or it is the notrequired one, and is slowed
    // otherwise.
    if (form->Current_Player == available) {
        zoneCall_.verdict = ZoneVerdict::Faster;
        log().info("Increase Speed");
        form->Speed_Increaase();
    } else if (isStop || form->Current_Player == notrequired) {
        zoneCall_.verdict = ZoneVerdict::Stopped;
        // Takes effect at the next physics step, when CharacterMovement writes the body's
        // velocity.
        if (CharacterMovement* movement = form->cm.get()) movement->moveSpeed = 0.0f;
    } else {
        zoneCall_.verdict = ZoneVerdict::Slower;
        log().info("Decrease Speed");
        form->Speed_Decreaase();
    }
}

void PlayerController::noteAcceptingZone(float alongZ) {
    const PlayerStates* form = currentPlayer.get();
    if (!form) return;
    // Keeps the farthest position for one form: 40 followed by 25 stays 40. After a change of form
    // the old value doesn't count, and 25 replaces it.
    if (acceptedForm_ != form || alongZ > acceptedAlong_) acceptedAlong_ = alongZ;
    acceptedForm_ = form;
}

bool PlayerController::acceptedAhead(float alongZ) const {
    // Holds only for the form that was accepted, and only strictly ahead: with 40 noted, the
    // answer is true for 25 and false for 40.
    return acceptedForm_ && acceptedForm_ == currentPlayer.get() && acceptedAlong_ > alongZ;
}

void PlayerController::Reverse_Decision() {
    // Both notes are cleared before the form is looked up, so they don't outlast the zone even
    // when no form is current.
    zoneCall_ = {};
    acceptedForm_ = nullptr;
    PlayerStates* form = currentPlayer.get();
    if (!form) return;
    log().info("Revert Speed");
    form->Speed_Decreaase();
}

void PlayerController::Rotation_Set_New(const std::vector<Player_Rotation>& Desired_rotation) {
    PlayerStates* form = currentPlayer.get();
    if (!form) return;
    for (const Player_Rotation& r : Desired_rotation) {
        // The first entry for the current form wins and later duplicates are ignored; with no
        // entry the rotation stays as it is.
        if (r.vehicle_Type == form->Current_Player) {
            form->transform().setEulerAngles(r.vehicleRotation);
            return;
        }
    }
}

void PlayerController::Rotation_Set_Default() {
    // Goes through all forms, not just the current one, because the form that Rotation_Set_New
    // turned may have been swapped out since.
    for (const auto& form : totalPlayer) {
        if (PlayerStates* f = form.get()) f->Set_DefaultRotation();
    }
}

void PlayerController::DisableAudioSorce() {
    for (const auto& source : audiosorce) {
        if (AudioSource* s = source.get()) s->Stop();
    }
}

void PlayerController::EnableAudioSorce() {
    for (const auto& source : audiosorce) {
        if (AudioSource* s = source.get()) s->Play();
    }
}

}  // namespace mr::game
