/*
 * Enters the collider into Physics2D on enable, and works out its box from the object's rect, in
 * canvas pixels, or else from its transform, in the x-y plane.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/detail/Slot2D.h"
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include <cmath>

namespace mr {

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
    if (world_) world_->removeCollider(*this);
}

void Collider2D::OnEnable() {
    if (auto* world = engine().findModule<Physics2D>()) world->addCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->removeCollider(*this);
}

PlanarBox Collider2D::placeBox(const glm::vec2& size) const {
    PlanarBox box;
    if (const auto* rt = GetComponent<RectTransform>()) {
        const Rect r = rt->canvasRect();
        const glm::vec2 extent{r.w, r.h};
        // A rect 100 wide that covers 200 on the canvas gives k.x = 2, so an offset of 10 moves
        // the centre by 20; a zero width keeps k.x at 1 instead of dividing by zero.
        const glm::vec2 own = glm::abs(rt->size);
        // How much the rect's scale (its own and its ancestors') enlarges a pixel.
        const glm::vec2 k{own.x > 0.0f ? extent.x / own.x : 1.0f, own.y > 0.0f ? extent.y / own.y : 1.0f};
        box.centre = r.centre() + offset * k;
        // The extent already includes the scale, so only an explicit size is multiplied by k.
        box.half.x = 0.5f * (size.x > 0.0f ? size.x * k.x : extent.x);
        box.half.y = 0.5f * (size.y > 0.0f ? size.y * k.y : extent.y);
        box.angle = 0.0f;
        return box;
    }
    const Transform& t = transform();
    const glm::vec3 c = t.TransformPoint(glm::vec3(offset, 0.0f));
    const glm::vec3 s = glm::abs(t.lossyScale());
    const glm::vec3 xAxis = t.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    box.centre = {c.x, c.y};
    box.half.x = 0.5f * (size.x > 0.0f ? size.x : 1.0f) * s.x;
    box.half.y = 0.5f * (size.y > 0.0f ? size.y : 1.0f) * s.y;
    // The turned x axis, projected onto the x-y plane, gives the angle about z.
    box.angle = std::atan2(xAxis.y, xAxis.x);
    return box;
}

}  // namespace mr
