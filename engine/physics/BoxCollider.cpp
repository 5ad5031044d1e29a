/*
 * Turns the box's edge lengths into a shape description and lists its fields for reflection.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/ColliderValueCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr {

ShapeDesc BoxCollider::shapeFor(const glm::vec3& absScale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    // The sign of an edge is dropped: size -2 at scale 3 gives a half extent of 3.
    d.halfExtents = glm::abs(size.get()) * absScale * 0.5f;
    return d;
}

ShapeInputs BoxCollider::shapeInputs() const { return {size.x, size.y, size.z, 0}; }

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.field("isTrigger", &BoxCollider::isTrigger).field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

}  // namespace mr
