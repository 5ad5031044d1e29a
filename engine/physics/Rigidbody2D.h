#pragma once
// Groups the 2D colliders on its object and its descendants into one moving body: they never
// report each other, and the components of the body's object hear the contacts of all of them.
// 2D bodies are kinematic: the objects' transforms or rects place them, physics never moves them.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr {

class Rigidbody2D final : public Component {
public:
    static void describe(TypeBuilder<Rigidbody2D>& t);
};

}  // namespace mr
