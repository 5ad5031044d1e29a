#pragma once
// A checkpoint: when the player passes it, the level's respawn point moves here.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::game {

class checkPoints : public Behaviour {
public:
    static void describe(TypeBuilder<checkPoints>& t);

    WeakRef<GameObject> resetPosition;  // its position and rotation become the respawn point

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace mr::game
