#pragma once
// What the 2D world keeps for each collider.
#include "engine/physics/Collider2D.h"

class b2Body;
class b2Fixture;

namespace mr {
class Rigidbody2D;
}

namespace mr::physics_detail {

struct Collider2DSlot {
    Collider2D* collider = nullptr;
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    PlanarBox box;
    bool trigger = false;
    const Rigidbody2D* rigidbody = nullptr;  // the body it belongs to, if any
};

}  // namespace mr::physics_detail
