/*
 * Hands this checkpoint's resetPosition to the current level when the player enters.
 */
#include "game/track/checkPoints.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"

namespace mr::game {

void checkPoints::describe(TypeBuilder<checkPoints>& t) {
    t.field("resetPosition", &checkPoints::resetPosition).required();
}

void checkPoints::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // The checkpoint entered last wins, even one further back; without a registry or a current
    // level the entry changes nothing.
    if (GameManager* registry = GameManager::get()) {
        if (LevelController* level = registry->currentlevel.get()) level->Startposition = resetPosition;
    }
}

}  // namespace mr::game
