#pragma once
// Keeps where the player of its level starts and respawns (checkpoints move it forward) and puts
// the player there: once shortly after the level starts, and on every respawn.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::game {

class LevelController : public Behaviour {
public:
    static void describe(TypeBuilder<LevelController>& t);

    // Its position and rotation are where the player starts and respawns.
    WeakRef<GameObject> Startposition;
    // The player's object, recorded each time the player is placed.
    WeakRef<GameObject> player;

    void Start() override;
    // Waits 0.1 s of real time (the time scale does not stop it), then places the player once.
    Routine InilizationPlayer();
    // Puts the active character at the start position, with its rotation. Velocity, form and
    // speed stay as they are.
    void Respwon();
};

}  // namespace mr::game
