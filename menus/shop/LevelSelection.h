#pragma once
// The level panel's list: one entry per level, each shown in its unlocked or its locked look.
// Level n sits at index n of both lists (index 0 is not a level).
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "screens/SceneRefs.h"

#include <cstdint>

namespace mr::menus {

class LevelSelection : public Behaviour {
public:
    static void describe(TypeBuilder<LevelSelection>& t);

    // How many levels show unlocked each time the panel opens, counted from level 1. A fixed
    // count: the list does not follow the stored level.
    static constexpr std::int32_t kUnlockedCount = 2;

    screens::ObjectList unlocklevels;
    screens::ObjectList lockedlevels;
    std::int32_t temp = 0;  // levels shown unlocked

    void OnEnable() override;

private:
    void activeLevel();
};

}  // namespace mr::menus
