#pragma once
// Marks the object of the icon ad on a scene. It has no fields and no behaviour of its own.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::menus {

class IconAds : public Behaviour {
public:
    static void describe(TypeBuilder<IconAds>&) {}
};

}  // namespace mr::menus
