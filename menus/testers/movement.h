#pragma once
// A test mover: the "Vertical" axis drives its rigid body along the world's depth axis; sideways
// motion is cancelled and falling is left to physics.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::menus {

class movement : public Behaviour {
public:
    static void describe(TypeBuilder<movement>& t);

    float moveSpeed = 5.0f;
    WeakRef<Rigidbody> rb;  // taken from the same object when it starts

    void Start() override;
    void Update() override;
};

}  // namespace mr::menus
