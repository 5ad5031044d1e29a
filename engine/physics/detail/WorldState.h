#pragma once
// The Bullet worlds and the registries of a PhysicsWorld.
#include "engine/physics/detail/Slots.h"
#include "engine/physics/detail/TriggerFinder.h"
#include "engine/physics/TriggerPairs.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace mr::physics_detail {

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

struct WorldState {
    WorldState();

    SphereBoxPair sphereBox;
    // Bodies, static geometry and controllers.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    // Trigger overlaps: Bullet's algorithms for the shape pairs the finder does not solve itself.
    btDefaultCollisionConfiguration triggerConfig;
    btCollisionDispatcher triggerDispatcher{&triggerConfig};
    TriggerFinder finder{triggerDispatcher};

    std::vector<Collider*> colliders;  // in the order they joined
    std::vector<ColliderSlot*> movers;   // those that move with a body or are a controller, in joining order
    std::vector<ColliderSlot*> statics;  // scratch: the others, for the finder
    std::vector<ColliderSlot*> syncing;  // scratch
    // A static collider's transform or values changed since the last step (or one became
    // static): the next step looks at all of them. Otherwise it looks at the movers only.
    bool staticsDirty = true;
    std::uint64_t joinedCount = 0;
    std::uint64_t nextProbeId = 0;
    std::vector<Rigidbody*> bodies;
    bool bodiesChanged = false;
    std::uint64_t nextOrder = 1;
    TriggerPairs pairs;
    std::uint64_t seenLiveChanges = ~std::uint64_t{0};  // the engine's liveChangeCount() at the last scan
    std::vector<Collider*> leaving;  // scratch
    std::vector<Rigidbody*> leavingBodies;
};

}  // namespace mr::physics_detail
