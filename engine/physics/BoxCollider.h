#pragma once
// A box of `size` (full edge lengths, local units) around `center`.
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr {

class BoxCollider final : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& t);

    ColliderValue<glm::vec3> size{*this, glm::vec3(1.0f)};

    ShapeDesc shapeFor(const glm::vec3& absScale) const override;
    ShapeInputs shapeInputs() const override;
};

}  // namespace mr
