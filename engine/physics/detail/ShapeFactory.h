#pragma once
// Builds the Bullet shape for a collider's scaled primitive.
#include "engine/physics/PhysicsTypes.h"

#include <memory>

class btCollisionShape;

namespace mr::physics_detail {

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& desc);

}  // namespace mr::physics_detail
