#pragma once
// The Bullet worlds and the registries of a PhysicsWorld.
#include "engine/physics/TriggerPairs.h"
#include "engine/physics/detail/Slots.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace mr::physics_detail {

// Lets the trigger world pair only what can produce trigger events.
struct TriggerPairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Sphere against box, solved exactly. Bullet's default for the pair is its general convex
// test, which loses precision against long boxes (a 600 m track segment lets a sphere sink and
// wander sideways); spheres are the common moving shape here.
struct SphereBoxPair {
    btSphereBoxCollisionAlgorithm::CreateFunc sphereFirst;
    btSphereBoxCollisionAlgorithm::CreateFunc boxFirst;
    SphereBoxPair() { boxFirst.m_swapped = true; }
    void registerWith(btCollisionDispatcher& d) {
        d.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereFirst);
        d.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxFirst);
    }
};

struct ColliderSlot;

// The trigger world's dispatcher. A sphere against a box is decided on the spot by the same
// sums as Bullet's sphere-box algorithm, with no algorithm or contact manifold kept for the
// pair; other pairs go through Bullet's narrowphase and leave their points in manifolds.
struct TriggerDispatcher final : btCollisionDispatcher {
    explicit TriggerDispatcher(btCollisionConfiguration* config);
    struct Touch {
        ColliderSlot* a;
        ColliderSlot* b;
    };
    std::vector<Touch> touching;  // found by the last dispatch without a manifold
};

struct WorldState {
    WorldState();

    SphereBoxPair sphereBox;
    // Bodies, static geometry and controllers.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    // One probe per collider, for trigger overlaps only.
    btDefaultCollisionConfiguration triggerConfig;
    TriggerDispatcher triggerDispatcher{&triggerConfig};
    btDbvtBroadphase triggerBroadphase;
    btCollisionWorld triggers{&triggerDispatcher, &triggerBroadphase, &triggerConfig};
    TriggerPairFilter filter;

    std::vector<Collider*> colliders;  // in the order they joined
    std::vector<ColliderSlot*> movers; // those that move with a body or are a controller
    std::vector<Rigidbody*> bodies;
    bool bodiesChanged = false;
    std::uint64_t nextOrder = 1;
    TriggerPairs pairs;
    std::uint64_t seenLiveChanges = ~std::uint64_t{0};  // the engine's liveChangeCount() at the last scan
    std::vector<Collider*> leaving;  // scratch
    std::vector<Rigidbody*> leavingBodies;
};

}  // namespace mr::physics_detail
