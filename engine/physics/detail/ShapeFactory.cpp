#include "engine/physics/detail/ShapeFactory.h"

#include "engine/physics/detail/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>

#include <algorithm>

namespace mr::physics_detail {
namespace {
// Bullet misbehaves with zero-sized shapes; a flat box or a point sphere still has to exist.
constexpr float kMinExtent = 1e-4f;
}  // namespace

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& desc) {
    switch (desc.kind) {
    case ShapeDesc::Kind::Box:
        // Bullet shrinks the margin of small boxes itself, so their outer size stays exact.
        return std::make_unique<btBoxShape>(toBt(glm::max(desc.halfExtents, glm::vec3(kMinExtent))));
    case ShapeDesc::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(kMinExtent, desc.radius));
    case ShapeDesc::Kind::Capsule: {
        const float r = std::max(kMinExtent, desc.radius);
        const float h = std::max(0.0f, desc.halfHeight) * 2.0f;
        if (desc.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (desc.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

}  // namespace mr::physics_detail
