// The part of a physics step that brings Bullet up to date with the scene before it steps, and
// the scene up to date with Bullet afterwards.
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ShapeFactory.h"
#include "engine/physics/detail/WorldState.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mr {

using physics_detail::BodySlot;
using physics_detail::ColliderSlot;
using physics_detail::toBt;
using physics_detail::toGlm;
using physics_detail::WorldState;

namespace {

constexpr float kMinMass = 1e-7f;

// The nearest body in the world on the object or its ancestors.
Rigidbody* findBody(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(c.get());
            if (rb && rb->inPhysicsWorld()) return rb;
        }
    }
    return nullptr;
}

int childIndex(const btCompoundShape& compound, const btCollisionShape* shape) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (compound.getChildShape(i) == shape) return i;
    }
    return -1;
}

// Equal by their bits (a NaN that stands still counts as standing still).
bool sameBits(const glm::vec3& x, const glm::vec3& y) { return std::memcmp(&x, &y, sizeof(glm::vec3)) == 0; }

// Equal by their bits, row by row (a row's fourth float is padding).
bool sameBasis(const btMatrix3x3& x, const btMatrix3x3& y) {
    for (int i = 0; i < 3; ++i) {
        if (std::memcmp(&x[i], &y[i], 3 * sizeof(btScalar)) != 0) return false;
    }
    return true;
}

bool isIdentity(const btTransform& x) {
    return x.getOrigin() == btVector3(0, 0, 0) && x.getBasis() == btMatrix3x3::getIdentity();
}

// What the body collides through: its one solid collider's shape when that sits at the body's
// origin, else the compound of them all.
btCollisionShape* bodyShapeOf(BodySlot& s) {
    if (s.compound.getNumChildShapes() == 1 && isIdentity(s.compound.getChildTransform(0))) return s.compound.getChildShape(0);
    return &s.compound;
}

void applyMass(BodySlot& s) {
    btRigidBody& b = *s.body;
    s.compound.recalculateLocalAabb();
    if (s.kinematic) {
        b.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(1, 1, 1);
        if (s.compound.getNumChildShapes() > 0) {
            s.compound.calculateLocalInertia(s.mass, inertia);
        } else {
            inertia *= s.mass * 0.1f;  // a body with only trigger colliders still needs to turn
        }
        b.setMassProps(s.mass, inertia);
    }
    b.updateInertiaTensor();
}

}  // namespace

void PhysicsWorld::useBodyShape(BodySlot& s, btCollisionShape* shape) {
    btRigidBody& b = *s.body;
    if (b.getCollisionShape() == shape) return;
    WorldState& w = *state_;
    // Pairs of the body keep algorithms made for its old shape: they go with it.
    if (s.inWorld && b.getBroadphaseHandle()) {
        w.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.getBroadphaseHandle(), &w.dispatcher);
    }
    b.setCollisionShape(shape);
}

void PhysicsWorld::finishBody(BodySlot& s) {
    WorldState& w = *state_;
    btRigidBody& b = *s.body;
    if (s.paramsDirty || s.shapeDirty) useBodyShape(s, bodyShapeOf(s));
    if (s.paramsDirty) {
        if (s.inWorld) w.dynamics.removeRigidBody(&b);
        int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (s.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setCollisionFlags(flags);
        applyMass(s);
        if (s.gravity) {
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        } else {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, 0, 0));
        }
        b.setAngularFactor(s.freezeRotation ? 0.0f : 1.0f);
        // A body that cannot turn has no gyroscopic motion: the solver's pass for it finds zero.
        if (s.freezeRotation) {
            b.setFlags(b.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        } else {
            b.setFlags(b.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        }
        if (s.freezeRotation || s.kinematic) b.setAngularVelocity(btVector3(0, 0, 0));
        if (s.kinematic) b.setLinearVelocity(btVector3(0, 0, 0));
        // Joining picks the collision groups (static/kinematic or dynamic) and the world gravity.
        w.dynamics.addRigidBody(&b);
        s.inWorld = true;
        s.paramsDirty = false;
        s.shapeDirty = false;
    } else if (s.shapeDirty) {
        applyMass(s);
        s.shapeDirty = false;
    } else {
        return;
    }
    w.dynamics.updateSingleAabb(&b);
}

void PhysicsWorld::finishBodies() {
    for (Rigidbody* rb : state_->bodies) finishBody(*rb->slot_);
}

void PhysicsWorld::syncBodies(float dt) {
    for (Rigidbody* rb : state_->bodies) {
        BodySlot& s = *rb->slot_;
        btRigidBody& b = *s.body;
        const float mass = std::max(rb->mass, kMinMass);
        if (rb->isKinematic != s.kinematic || rb->useGravity != s.gravity || rb->freezeRotation != s.freezeRotation) {
            s.kinematic = rb->isKinematic;
            s.gravity = rb->useGravity;
            s.freezeRotation = rb->freezeRotation;
            s.paramsDirty = true;
        }
        if (mass != s.mass) {
            s.mass = mass;
            s.shapeDirty = true;
        }

        // A Transform moved by anyone but the world since the last write-back is a teleport.
        const Transform& t = rb->transform();
        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();
        if (pos != s.lastPos || rot != s.lastRot) {
            b.setCenterOfMassTransform(toBt(pos, rot));
            s.lastPos = pos;
            s.lastRot = rot;
        }

        if (s.movePosition || s.moveRotation) {
            const btTransform& now = b.getWorldTransform();
            const btTransform target(s.moveRotation ? toBt(*s.moveRotation) : now.getRotation(),
                                     s.movePosition ? toBt(*s.movePosition) : now.getOrigin());
            if (s.kinematic) {
                // The pose before stays as the interpolation start, so Bullet gives the body the
                // velocity that carries it there during the step.
                b.setWorldTransform(target);
            } else {
                b.setCenterOfMassTransform(target);
            }
            s.movePosition.reset();
            s.moveRotation.reset();
        }

        if (!s.kinematic) {
            if (rb->drag > 0.0f) b.setLinearVelocity(b.getLinearVelocity() * std::max(0.0f, 1.0f - rb->drag * dt));
            if (rb->angularDrag > 0.0f) {
                b.setAngularVelocity(b.getAngularVelocity() * std::max(0.0f, 1.0f - rb->angularDrag * dt));
            }
        }
    }
}

void PhysicsWorld::syncCollider(ColliderSlot& slot, bool force) {
    Collider& c = *slot.collider;
    const GameObject& o = c.gameObject();
    const Transform& t = o.transform();

    const bool isStatic = !slot.body && !slot.controller;
    // On its body's own object at the body's origin it takes the body's pose, whatever it is:
    // while its values, its object's scale and its lineage stand still, nothing else can change.
    if (!force && !state_->bodiesChanged && slot.body && slot.attached && slot.poseValid && !slot.valuesChanged &&
        &slot.body->gameObject() == &o && c.center == glm::vec3(0.0f) && t.lineageCount() == slot.seenLineage &&
        sameBits(glm::abs(t.lossyScale()), slot.cachedAbsScale)) {
        return;
    }
    const bool trigger = c.isTrigger && !slot.controller;
    if (!force && !state_->bodiesChanged && isStatic && slot.attached && slot.poseValid && t.changeCount() == slot.seenChange &&
        trigger == slot.trigger && c.center == slot.cachedCenter && c.shapeFor(slot.cachedAbsScale) == slot.desc) {
        return;
    }

    const glm::vec3 absScale = glm::abs(t.lossyScale());
    const ShapeDesc desc = c.shapeFor(absScale);
    if (!slot.shape || desc != slot.desc) rebuildShape(slot, desc);

    if (force || state_->bodiesChanged || t.lineageCount() != slot.seenLineage || trigger != slot.trigger) {
        Rigidbody* body = slot.controller ? nullptr : findBody(o);
        if (force || !slot.attached || body != slot.body || trigger != slot.trigger) {
            detach(slot);
            slot.trigger = trigger;
            attach(slot, body);
        }
        slot.seenLineage = t.lineageCount();
    }

    glm::vec3 pos(0.0f);
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    if (slot.body && &slot.body->gameObject() == &o && c.center == glm::vec3(0.0f)) {
        // On the body's own object, at its origin: the body's own pose, whatever it is.
    } else {
        pos = t.TransformPoint(c.center);
        rot = slot.controller ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : t.rotation();
        if (slot.body) {
            const Transform& bt = slot.body->transform();
            const glm::quat inv = glm::inverse(bt.rotation());
            pos = inv * (pos - bt.position());
            rot = glm::normalize(inv * rot);
        }
    }
    slot.cachedAbsScale = absScale;
    slot.valuesChanged = false;
    if (isStatic) {
        slot.cachedCenter = c.center;
        slot.cachedInputs = c.shapeInputs();
    }
    // Read after the world views above, which brought the Transform up to date.
    slot.seenChange = t.changeCount();
    if (slot.poseValid && pos == slot.posePos && rot == slot.poseRot) return;
    slot.posePos = pos;
    slot.poseRot = rot;
    slot.poseX = toBt(pos, rot);
    slot.poseValid = true;
    if (slot.inCompound) {
        BodySlot& bs = *slot.body->slot_;
        const int i = childIndex(bs.compound, slot.shape.get());
        if (i >= 0) bs.compound.updateChildTransform(i, toBt(pos, rot), true);
        bs.shapeDirty = true;
    } else if (slot.solid) {
        slot.solid->setWorldTransform(toBt(pos, rot));
        state_->dynamics.updateSingleAabb(slot.solid.get());
    }
    if (isStatic) placeStaticProbe(slot);
}

void PhysicsWorld::placeStaticProbe(ColliderSlot& slot) {
    // Static probes are placed only here, when their pose changed; movers' on every step.
    slot.probe.setWorldTransform(slot.solid ? slot.solid->getWorldTransform() : slot.poseX);
    state_->finder.staticsChanged();
}

void PhysicsWorld::rebuildShape(ColliderSlot& slot, const ShapeDesc& desc) {
    WorldState& w = *state_;
    // The old shape lives until nothing in either world refers to it.
    std::unique_ptr<btCollisionShape> old = std::move(slot.shape);
    std::unique_ptr<btCollisionShape> shape = physics_detail::makeShape(desc);
    shape->setUserPointer(slot.collider);
    if (slot.inCompound) {
        BodySlot& bs = *slot.body->slot_;
        bs.compound.removeChildShape(old.get());
        bs.compound.addChildShape(toBt(slot.posePos, slot.poseRot), shape.get());
        bs.shapeDirty = true;
        useBodyShape(bs, &bs.compound);  // never the freed shape, not even until the body is finished
    }
    if (slot.solid) {
        w.dynamics.removeCollisionObject(slot.solid.get());
        slot.solid->setCollisionShape(shape.get());
    }
    slot.shape = std::move(shape);
    slot.desc = desc;
    if (slot.solid) addSolid(slot);
    if (slot.probeId != 0) refreshProbe(slot);
}

void PhysicsWorld::addSolid(ColliderSlot& slot) {
    if (slot.controller) {
        state_->dynamics.addCollisionObject(slot.solid.get(), btBroadphaseProxy::CharacterFilter,
                                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else {
        state_->dynamics.addCollisionObject(slot.solid.get(), btBroadphaseProxy::StaticFilter,
                                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

void PhysicsWorld::attach(ColliderSlot& slot, Rigidbody* body) {
    slot.body = body;
    slot.attached = true;
    slot.poseValid = false;
    slot.probe.forceActivationState(body || slot.controller ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (body || slot.controller) {
        // In joining order, as the colliders are: the step syncs movers in that order.
        auto& movers = state_->movers;
        auto at = std::upper_bound(movers.begin(), movers.end(), &slot,
                                   [](const ColliderSlot* x, const ColliderSlot* y) { return x->joined < y->joined; });
        movers.insert(at, &slot);
    }
    watchIfStatic(slot);
    if (slot.controller || (!slot.trigger && !body)) {
        slot.solid = std::make_unique<btCollisionObject>();
        slot.solid->setCollisionShape(slot.shape.get());
        slot.solid->setUserPointer(&slot);
        slot.solid->setCollisionFlags(slot.controller ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                      : btCollisionObject::CF_STATIC_OBJECT);
        // Static geometry sleeps, as Bullet does with static bodies: the world then skips its
        // bounds on every step (they change only through syncCollider).
        slot.solid->forceActivationState(slot.controller ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        slot.solid->setWorldTransform(toBt(slot.posePos, slot.poseRot));
        addSolid(slot);
    } else if (!slot.trigger) {
        BodySlot& bs = *body->slot_;
        bs.compound.addChildShape(btTransform::getIdentity(), slot.shape.get());
        bs.shapeDirty = true;
        slot.inCompound = true;
    }
    refreshProbe(slot);
}

void PhysicsWorld::detach(ColliderSlot& slot) {
    if (slot.inCompound && slot.body && slot.body->slot_) {
        BodySlot& bs = *slot.body->slot_;
        bs.compound.removeChildShape(slot.shape.get());
        bs.shapeDirty = true;
        useBodyShape(bs, &bs.compound);
    }
    slot.inCompound = false;
    if (slot.solid) {
        state_->dynamics.removeCollisionObject(slot.solid.get());
        slot.solid.reset();
    }
    if (slot.attached && (slot.body || slot.controller)) {
        auto& movers = state_->movers;
        movers.erase(std::remove(movers.begin(), movers.end(), &slot), movers.end());
    }
    slot.body = nullptr;
    slot.attached = false;
    state_->finder.staticsChanged();
}

void PhysicsWorld::refreshProbe(ColliderSlot& slot) {
    WorldState& w = *state_;
    slot.probe.setCollisionShape(slot.shape.get());
    slot.probeId = ++w.nextProbeId;
    w.finder.staticsChanged();
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* rb : state_->bodies) {
        BodySlot& s = *rb->slot_;
        const btTransform& x = s.body->getWorldTransform();
        const glm::vec3 pos = toGlm(x.getOrigin());
        if (!s.basisSeen || !sameBasis(x.getBasis(), s.seenBasis)) {
            s.seenBasis = x.getBasis();
            s.seenRot = glm::normalize(toGlm(x.getRotation()));
            s.basisSeen = true;
        }
        const glm::quat rot = s.seenRot;
        Transform& t = rb->transform();
        if (pos != s.lastPos) t.setPosition(pos);
        if (rot != s.lastRot) t.setRotation(rot);
        s.lastPos = t.position();
        s.lastRot = t.rotation();
    }
}

}  // namespace mr
