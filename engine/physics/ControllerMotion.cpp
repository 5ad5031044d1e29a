// CharacterController::Move: a capsule sweep that stops at what is in the way and slides along it.
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldState.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace mr {

using physics_detail::ColliderSlot;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

constexpr int kSlideIterations = 4;
constexpr float kTinyMove = 1e-6f;
// Surfaces met at a grazing angle (a wall beside a capsule that starts touching it) do not block.
constexpr float kGrazing = 1e-3f;

// The nearest surface the capsule runs into, ignoring itself and surfaces it is moving away from
// (so a capsule that starts touching or slightly inside something can still leave it).
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self = nullptr;
    btVector3 direction{0, 0, 0};
    btVector3 normal{0, 0, 0};
    bool hit = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self) return false;
        return ConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.fuzzyZero()) return m_closestHitFraction;
        n.normalize();
        if (n.dot(direction) > -kGrazing) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        hit = true;
        return r.m_hitFraction;
    }
};

}  // namespace

std::uint8_t PhysicsWorld::moveController(CharacterController& cc, const glm::vec3& displacement) {
    // Sweep against the scene as it is now (colliders added, moved or changed since the step).
    syncColliders();
    ColliderSlot& slot = *cc.slot_;
    const auto* shape = static_cast<const btConvexShape*>(slot.shape.get());
    Transform& t = cc.transform();
    const glm::vec3 offset = t.TransformPoint(cc.center) - t.position();
    btVector3 pos = toBt(t.position() + offset);

    const float skin = std::max(1e-3f, cc.skinWidth);
    const float groundDot = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)));
    auto sweep = [&](const btVector3& from, const btVector3& to, SweepCallback& cb) {
        cb.self = slot.solid.get();
        cb.direction = (to - from).normalized();
        cb.m_collisionFilterGroup = btBroadphaseProxy::CharacterFilter;
        cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
        const btQuaternion upright = btQuaternion::getIdentity();
        state_->dynamics.convexSweepTest(shape, btTransform(upright, from), btTransform(upright, to), cb);
    };

    std::uint8_t flags = CollisionNone;
    btVector3 remaining = toBt(displacement);
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = remaining.length();
        if (len < kTinyMove) break;
        const btVector3 dir = remaining / len;
        // Sweep a skin further than the move, so a surface within the skin counts as touched.
        SweepCallback cb;
        sweep(pos, pos + dir * (len + skin), cb);
        if (!cb.hit) {
            pos += remaining;
            break;
        }
        const float travel = std::clamp(cb.m_closestHitFraction * (len + skin) - skin, 0.0f, len);
        pos += dir * travel;
        if (cb.normal.y() >= groundDot) {
            flags |= CollisionBelow;
        } else if (cb.normal.y() <= -groundDot) {
            flags |= CollisionAbove;
        } else {
            flags |= CollisionSides;
        }
        remaining -= dir * travel;
        remaining -= cb.normal * remaining.dot(cb.normal);
    }
    if (displacement.y < 0.0f && !(flags & CollisionBelow)) {
        // Moving down without meeting ground: standing on it within the skin still counts.
        SweepCallback cb;
        sweep(pos, pos - btVector3(0, 2.0f * skin, 0), cb);
        if (cb.hit && cb.normal.y() >= groundDot) flags |= CollisionBelow;
    }

    t.setPosition(toGlm(pos) - offset);
    slot.solid->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    state_->dynamics.updateSingleAabb(slot.solid.get());
    slot.posePos = toGlm(pos);
    slot.poseRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    slot.poseX = btTransform(btQuaternion::getIdentity(), pos);
    slot.poseValid = true;
    cc.flags_ = flags;
    return flags;
}

}  // namespace mr
