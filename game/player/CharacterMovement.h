#pragma once
// Drives the character's body forward along world z at the speed the active form sets, while a
// race runs.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <glm/vec3.hpp>

namespace mr::game {

class CharacterMovement : public Behaviour {
public:
    static void describe(TypeBuilder<CharacterMovement>& t);

    // Forward speed factor, written by the forms' speed tweens and by stopping zones. The body's
    // forward velocity is moveDirection.z * moveSpeed * the physics step, so the values are
    // chosen for the 0.02 s step (500 gives 10 units per second).
    float moveSpeed = 5.0f;
    glm::vec3 moveDirection{0.0f, 0.0f, 1.0f};  // the physics step uses only z
    WeakRef<Rigidbody> rb;

    // Replaces the body's forward velocity; sideways and vertical velocity stay with the physics.
    void FixedUpdate() override;
    // Moves the object by moveDirection * moveSpeed * the current frame or step time, per axis.
    void moveCharacter();
    // Speed tweens write moveSpeed through this component: they end with it.
    void OnDestroy() override;
};

}  // namespace mr::game
