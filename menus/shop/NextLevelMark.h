#pragma once
// Marks, on the level list, the level that the next race will play: the gameplay screen always
// starts the stored level, whichever level button is pressed, so the list says which one that is.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "screens/SceneRefs.h"

namespace mr::menus {

class NextLevelMark : public Behaviour {
public:
    static void describe(TypeBuilder<NextLevelMark>& t);

    screens::ObjectList marks;  // the mark of level n at index n; index 0 is not a level

    void OnEnable() override;
};

}  // namespace mr::menus
