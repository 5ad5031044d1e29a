#pragma once
// A sphere around `center`; the largest axis of the object's scale scales the radius.
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr {

class SphereCollider final : public Collider {
public:
    static void describe(TypeBuilder<SphereCollider>& t);

    ColliderValue<float> radius{*this, 0.5f};

    ShapeDesc shapeFor(const glm::vec3& absScale) const override;
    ShapeInputs shapeInputs() const override;
};

}  // namespace mr
