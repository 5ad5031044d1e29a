#pragma once
// A capsule around `center` along local axis `direction` (0 x, 1 y, 2 z). `height` is the full
// length including both caps; it never drops below 2 * radius. The scale along the axis scales
// the height, the larger of the other two scales the radius.
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <cstdint>

namespace mr {

ShapeDesc capsuleShape(float radius, float height, int direction, const glm::vec3& absScale);

class CapsuleCollider final : public Collider {
public:
    static void describe(TypeBuilder<CapsuleCollider>& t);

    ColliderValue<float> radius{*this, 0.5f};
    ColliderValue<float> height{*this, 2.0f};
    ColliderValue<std::int32_t> direction{*this, 1};

    ShapeDesc shapeFor(const glm::vec3& absScale) const override;
    ShapeInputs shapeInputs() const override;
};

}  // namespace mr
