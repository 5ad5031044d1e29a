/*
 * Builds the capsule description in a free function, so that CharacterController shares the same
 * scaling rules with its axis fixed to y.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/ColliderValueCodec.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace mr {

ShapeDesc capsuleShape(float radius, float height, int direction, const glm::vec3& absScale) {
    // A direction outside 0 to 2 falls back to y, which also keeps the indexing of absScale in
    // range.
    const int axis = (direction >= 0 && direction <= 2) ? direction : 1;
    const float along = absScale[axis];
    const float across = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.axis = axis;
    d.radius = std::fabs(radius) * across;
    // Half of the straight part, without the caps: height 2 and radius 0.5 at scale 1 give 1 - 0.5
    // = 0.5. A height below two radii gives 0, a sphere.
    d.halfHeight = std::max(0.0f, std::fabs(height) * along * 0.5f - d.radius);
    return d;
}

ShapeDesc CapsuleCollider::shapeFor(const glm::vec3& absScale) const {
    return capsuleShape(radius, height, direction, absScale);
}

ShapeInputs CapsuleCollider::shapeInputs() const { return {radius, height, 0.0f, direction}; }

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.field("isTrigger", &CapsuleCollider::isTrigger)
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace mr
