#pragma once
// A marker volume beside the track that knows the player's motion component. Entering it only
// checks for the player; it has no effect on the race.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::game {

class CharacterMovement;

class CarTrigger : public Behaviour {
public:
    static void describe(TypeBuilder<CarTrigger>& t);

    WeakRef<CharacterMovement> cm;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace mr::game
