#pragma once
// One per character, on its details panel or its character object: each time it is enabled it
// shows the unlocked or the locked look of its character, and makes a shown unlocked character
// the one to play.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <cstdint>

namespace mr::menus {

class unlockchar : public Behaviour {
public:
    static void describe(TypeBuilder<unlockchar>& t);

    std::int32_t charID = 0;
    WeakRef<GameObject> unlockpanel;  // optional
    WeakRef<GameObject> lockedpanel;  // optional; carries the buy button

    void OnEnable() override;
};

}  // namespace mr::menus
