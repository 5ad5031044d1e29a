#pragma once
// The gameplay scene's registry: how the scene's components find the screen controller, the
// active level and the active character.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::game {

class GamePlay;
class LevelController;
class PlayerController;

class GameManager : public Behaviour {
public:
    static void describe(TypeBuilder<GameManager>& t);

    // The registry of the gameplay scene that is loaded now; empty once that scene is gone.
    static inline WeakRef<GameManager> instance;

    WeakRef<GamePlay> gameplay;                  // scene data
    WeakRef<LevelController> currentlevel;       // set by the active level when it starts
    WeakRef<PlayerController> playerController;  // set by the active character when it starts

    // The registry, or null when no gameplay scene is loaded.
    static GameManager* get() { return instance.get(); }

    void Awake() override;
};

}  // namespace mr::game
