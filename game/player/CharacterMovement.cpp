/*
 * Turns moveSpeed, which the forms and zones write at any moment, into forward velocity at the
 * next physics step of a running race.
 */
#include "game/player/CharacterMovement.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "game/forms/FormTweens.h"

namespace mr::game {

void CharacterMovement::describe(TypeBuilder<CharacterMovement>& t) {
    t.field("moveSpeed", &CharacterMovement::moveSpeed)
        .field("moveDirection", &CharacterMovement::moveDirection)
        .field("rb", &CharacterMovement::rb)
        .handler("moveCharacter", &CharacterMovement::moveCharacter);
}

void CharacterMovement::FixedUpdate() {
    if (!constant::isGame_Start) return;
    Rigidbody* body = rb.get();
    if (!body) return;
    const glm::vec3 v = body->velocity();
    const float dt = engine().time().deltaTime();
    // Sideways and vertical speed are written back as read, so at moveSpeed 0 the body stops going
    // forward but can still fall.
    body->setVelocity({v.x, v.y, moveDirection.z * dt * moveSpeed});
}

void CharacterMovement::moveCharacter() {
    const float dt = engine().time().deltaTime();
    // Shifts the transform directly, without the body's velocity or the isGame_Start check.
    transform().Translate(moveDirection * moveSpeed * dt);
}

void CharacterMovement::OnDestroy() { stopSpeedTweens(*this); }

}  // namespace mr::game
