#pragma once
// A 2D box of `size` around `offset`; a size of 0 on an axis covers the object's rect.
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr {

class BoxCollider2D final : public Collider2D {
public:
    static void describe(TypeBuilder<BoxCollider2D>& t);

    glm::vec2 size{0.0f, 0.0f};

    PlanarBox planarBox() const override { return placeBox(size); }
};

}  // namespace mr
