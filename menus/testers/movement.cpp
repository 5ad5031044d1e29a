/*
 * Rewrites the body's velocity each frame; no frame time is applied, since a velocity is already
 * per second.
 */
#include "menus/testers/movement.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr::menus {

void movement::describe(TypeBuilder<movement>& t) { t.field("moveSpeed", &movement::moveSpeed).field("rb", &movement::rb); }

void movement::Start() { rb.reset(GetComponent<Rigidbody>()); }

void movement::Update() {
    Rigidbody* body = rb.get();
    if (!body) return;
    const Input* input = engine().findModule<Input>();
    // Without an input module the axis is 0, which stops the body along z.
    const float axis = input ? input->GetAxis("Vertical") : 0.0f;
    body->setVelocity({0.0f, body->velocity().y, axis * moveSpeed});
}

}  // namespace mr::menus
