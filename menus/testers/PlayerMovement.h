#pragma once
// A walk-and-run test mover on a rigid body: the "Horizontal" and "Vertical" axes move it on the
// world axes; left Shift toggles running (walkSpeed times runSpeedMultiplier).
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::menus {

class PlayerMovement : public Behaviour {
public:
    static void describe(TypeBuilder<PlayerMovement>& t);

    float walkSpeed = 3.0f;
    float runSpeedMultiplier = 2.0f;
    bool isRunning = false;
    WeakRef<Rigidbody> rb;  // taken from the same object when it starts

    void Start() override;
    void Update() override;
};

}  // namespace mr::menus
