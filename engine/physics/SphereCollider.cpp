/*
 * Derives the sphere's shape from its radius and the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/ColliderValueCodec.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace mr {

ShapeDesc SphereCollider::shapeFor(const glm::vec3& absScale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    // The sign of the radius is ignored and the largest axis wins: radius -0.5 at scale (1, 3, 2)
    // gives 1.5.
    d.radius = std::fabs(radius) * std::max({absScale.x, absScale.y, absScale.z});
    return d;
}

ShapeInputs SphereCollider::shapeInputs() const { return {radius, 0.0f, 0.0f, 0}; }

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.field("isTrigger", &SphereCollider::isTrigger)
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
}

}  // namespace mr
