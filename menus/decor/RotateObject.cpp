/*
 * Multiplies three per-axis rates by one shared speed and the frame's unscaled time.
 */
#include "menus/decor/RotateObject.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr::menus {

void RotateObject::describe(TypeBuilder<RotateObject>& t) {
    t.field("x", &RotateObject::x).field("y", &RotateObject::y).field("z", &RotateObject::z).field("speed", &RotateObject::speed);
}

void RotateObject::Update() {
    const float r = engine().time().unscaledDeltaTime();
    // With y 90 and speed 2, a 0.5 s frame turns 90 degrees.
    transform().Rotate({x * speed * r, y * speed * r, z * speed * r});
}

}  // namespace mr::menus
