#pragma once
// Marks the root of a user-interface tree. A root canvas covers the whole reference canvas;
// canvases with a higher sortOrder are drawn above (and take clicks before) lower ones. A nested
// Canvas sorts its own subtree by its own sortOrder.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr {

class Canvas : public Component {
public:
    static void describe(TypeBuilder<Canvas>& t);

    int sortOrder = 0;
};

}  // namespace mr
