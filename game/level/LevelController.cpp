/*
 * Enters its level in the registry on Start and, after a short wait, places the active character
 * at Startposition. GamePlay's respawn handler later reaches the same Respwon through that
 * registry entry.
 */
#include "game/level/LevelController.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerController.h"

namespace mr::game {

void LevelController::describe(TypeBuilder<LevelController>& t) {
    t.field("Startposition", &LevelController::Startposition)
        .required()
        .field("player", &LevelController::player)
        .handler("Respwon", &LevelController::Respwon);
}

void LevelController::Start() {
    if (GameManager* registry = GameManager::get()) registry->currentlevel.reset(this);
    StartCoroutine(InilizationPlayer());
}

Routine LevelController::InilizationPlayer() {
    // The character enters the registry in its own Start, which may run after this one. Respwon
    // does nothing while that link is empty and isn't tried again here, so the wait has to outlast
    // it.
    co_await WaitForSecondsRealtime{0.1f};
    Respwon();
}

void LevelController::Respwon() {
    GameManager* registry = GameManager::get();
    if (!registry) return;
    PlayerController* controller = registry->playerController.get();
    if (!controller) return;
    GameObject& body = controller->gameObject();
    // Recorded even when no start object is set; the body then stays where it is.
    player.reset(&body);
    if (GameObject* start = Startposition.get()) {
        // The body picks the new pose up at the next physics step and keeps its velocity.
        body.transform().setPosition(start->transform().position());
        body.transform().setRotation(start->transform().rotation());
    }
}

}  // namespace mr::game
