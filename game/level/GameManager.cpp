/*
 * Publishes the scene's registry as soon as it awakes, and lists by name the links through which
 * the gameplay components find each other.
 */
#include "game/level/GameManager.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"

namespace mr::game {

void GameManager::describe(TypeBuilder<GameManager>& t) {
    t.field("gameplay", &GameManager::gameplay)
        .field("currentlevel", &GameManager::currentlevel)
        .field("playerController", &GameManager::playerController);
}

void GameManager::Awake() { instance.reset(this); }

}  // namespace mr::game
