#include "game/track/TriggerPlayer.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/forms/PlayerStates.h"
#include "game/player/PlayerController.h"

namespace mr::game {

void TriggerPlayer::describe(TypeBuilder<TriggerPlayer>& t) {
    t.field("state", &TriggerPlayer::state)
        .field("isStop", &TriggerPlayer::isStop)
        .field("isJustDecideTowhichType", &TriggerPlayer::isJustDecideTowhichType)
        .field("notRequired", &TriggerPlayer::notRequired)
        .field("requiredPlayer", &TriggerPlayer::requiredPlayer)
        .field("rotations", &TriggerPlayer::rotations);
}

void TriggerPlayer::OnTriggerStay(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (isJustDecideTowhichType) {
        // Assignment into the existing list: no allocation once it has held the longest list.
        constant::currentplaynumbertoenable = requiredPlayer;
        constant::isStopTochangeRequired = true;
    }
    GameManager* registry = GameManager::get();
    PlayerController* controller = registry ? registry->playerController.get() : nullptr;
    if (!controller) return;
    const PlayerStates* form = controller->GetCurrent_Player();
    const float along = transform().position().z;
    if (form && form->Current_Player == state) {
        passed_ = true;
        controller->noteAcceptingZone(along);
    } else if (controller->acceptedAhead(along)) {
        // Half in the next zone in the form that one wants: a player who switched as the HUD
        // said is not held back by the zone being left.
        return;
    }
    // A stopping zone stops a wrong form that comes to it; one the racer has already passed in
    // the right form only slows a form taken inside it, so an early switch never parks the racer
    // in the blocker.
    controller->Make_Decision(state, isStop && !passed_, rotations, notRequired);
    controller->attributeLastCall(this);
}

void TriggerPlayer::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) passed_ = false;
    if (GameManager* registry = GameManager::get()) {
        if (PlayerController* controller = registry->playerController.get()) controller->Reverse_Decision();
    }
    if (isJustDecideTowhichType) constant::isStopTochangeRequired = false;
}

}  // namespace mr::game
