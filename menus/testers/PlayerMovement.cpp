/*
 * Update turns the two input axes into a step of axis * speed * dt on x and z, and asks the body
 * to move to the object's position plus that step. Start has to find the body first.
 */
#include "menus/testers/PlayerMovement.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr::menus {

void PlayerMovement::describe(TypeBuilder<PlayerMovement>& t) {
    t.field("walkSpeed", &PlayerMovement::walkSpeed)
        .field("runSpeedMultiplier", &PlayerMovement::runSpeedMultiplier)
        .field("isRunning", &PlayerMovement::isRunning)
        .field("rb", &PlayerMovement::rb);
}

void PlayerMovement::Start() { rb.reset(GetComponent<Rigidbody>()); }

void PlayerMovement::Update() {
    const Input* input = engine().findModule<Input>();
    // Comes before the body check, so running can be toggled without a body too.
    if (input && input->GetKeyDown("LeftShift")) isRunning = !isRunning;
    Rigidbody* body = rb.get();
    if (!body) return;
    // With the defaults, running gives 3 * 2 = 6 units per second.
    const float speed = isRunning ? walkSpeed * runSpeedMultiplier : walkSpeed;
    const float h = input ? input->GetAxis("Horizontal") : 0.0f;
    const float v = input ? input->GetAxis("Vertical") : 0.0f;
    const float dt = engine().time().deltaTime();
    // Not normalised: diagonal input moves faster than straight input.
    body->MovePosition(transform().position() + glm::vec3(h * speed * dt, 0.0f, v * speed * dt));
}

}  // namespace mr::menus
