#pragma once
// Turns its object about its own axes at x, y, z degrees per second per unit of speed, on real
// frame time, so a prop keeps turning while the game is paused.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::menus {

class RotateObject : public Behaviour {
public:
    static void describe(TypeBuilder<RotateObject>& t);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float speed = 0.0f;

    void Update() override;
};

}  // namespace mr::menus
