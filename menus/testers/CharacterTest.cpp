/*
 * Keeps one velocity, moveDirection, from frame to frame. Update lets a set flag overwrite it,
 * adds gravity to its y, lets a jump replace that y, and hands velocity times frame time to the
 * controller. Start has to find the controller first, as Update does nothing without one.
 */
#include "menus/testers/CharacterTest.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>

namespace mr::menus {

namespace {

// Without a physics world there is still the usual gravity.
glm::vec3 gravityOf(const Engine& engine) {
    const PhysicsWorld* world = engine.findModule<PhysicsWorld>();
    return world ? world->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

}  // namespace

void CharacterTest::describe(TypeBuilder<CharacterTest>& t) {
    t.field("moveSpeed", &CharacterTest::moveSpeed)
        .field("jumpHeight", &CharacterTest::jumpHeight)
        .field("characterController", &CharacterTest::characterController)
        .field("moveDirection", &CharacterTest::moveDirection)
        .field("forward", &CharacterTest::forward)
        .field("upward", &CharacterTest::upward);
}

void CharacterTest::Start() { characterController.reset(GetComponent<CharacterController>()); }

void CharacterTest::Update() {
    CharacterController* controller = characterController.get();
    if (!controller) return;
    // A set flag replaces the whole vector, gathered fall speed included; with both flags off the
    // last velocity carries on.
    if (forward) {
        moveDirection = glm::vec3(0.0f, 0.0f, 1.0f) * moveSpeed;
    } else if (upward) {
        moveDirection = glm::vec3(0.0f, 1.0f, 0.0f) * moveSpeed;
    }
    const float dt = engine().time().deltaTime();
    const glm::vec3 gravity = gravityOf(engine());
    moveDirection.y += gravity.y * dt;
    const Input* input = engine().findModule<Input>();
    if (controller->isGrounded() && input && input->GetButtonDown("Jump")) {
        // From v * v = 2 * g * h: height 5 under gravity -9.81 needs sqrt(98.1), about 9.9 units
        // per second upward.
        moveDirection.y = std::sqrt(2.0f * jumpHeight * std::fabs(gravity.y));
    }
    controller->Move(moveDirection * dt);
}

}  // namespace mr::menus
