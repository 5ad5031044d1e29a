#include "game/track/CarTrigger.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/player/CharacterMovement.h"

namespace mr::game {

void CarTrigger::describe(TypeBuilder<CarTrigger>& t) { t.field("cm", &CarTrigger::cm); }

void CarTrigger::OnTriggerEnter(Collider& other) {
    // The player is recognised here and nothing follows from it yet.
    (void)other.gameObject().CompareTag("Player");
}

}  // namespace mr::game
