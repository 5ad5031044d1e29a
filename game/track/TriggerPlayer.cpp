/*
 * Passes its demand to the registered character for as long as the player stays inside, and
 * withdraws it on exit. A decision zone also fills two shared constant:: values, the allowed list
 * and its flag, which GamePlay::Change_Players checks before it changes the form.
 */
#include "game/track/TriggerPlayer.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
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
    if (GameManager* registry = GameManager::get()) {
        if (PlayerController* controller = registry->playerController.get()) {
            // Repeated while the player stays, so a change of form inside the zone gets a new
            // verdict without leaving and entering again.
            controller->Make_Decision(state, isStop, rotations, notRequired);
        }
    }
}

void TriggerPlayer::OnTriggerExit(Collider& /*other*/) {
    if (GameManager* registry = GameManager::get()) {
        if (PlayerController* controller = registry->playerController.get()) controller->Reverse_Decision();
    }
    // Lowering the flag is enough: the list keeps its numbers, but Change_Players consults it only
    // while the flag is up.
    if (isJustDecideTowhichType) constant::isStopTochangeRequired = false;
}

}  // namespace mr::game
