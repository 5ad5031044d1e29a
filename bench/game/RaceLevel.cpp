/*
 * Opens the gameplay scene in an engine without a splash, lets the bot drive it frame by frame,
 * and separately steps a small Bullet world copied from the open level. The racing functions
 * depend on each other's state: a level has to be open and its racer placed before race() is
 * called, and restartLevel() relies on the level that race() has just finished. PhysicsFloor reads
 * the open level only while it is constructed, then each step takes its forward velocity from the
 * caller, so velocities recorded by race() can be replayed without the game.
 */
#include "bench/game/RaceLevel.h"

#include "content/AllComponents.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/BuildList.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"

#include "engine/physics/detail/WorldState.h"

#include <btBulletDynamicsCommon.h>

#include <stdexcept>

namespace mr::bench {

namespace {

// Runs after every other FixedUpdate of the scene (it is the last object): reads the forward
// velocity the racer's motion has just set.
class VelocityRecorder : public Behaviour {
public:
    Rigidbody* body = nullptr;
    std::vector<float>* out = nullptr;
    void FixedUpdate() override {
        // Steps before the start press are skipped, so the first entry belongs to the running
        // race.
        if (body && game::constant::isGame_Start) out->push_back(body->velocity().z);
    }
};

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

std::unique_ptr<Engine> gameEngine() {
    auto engine = std::make_unique<Engine>(EngineOptions{false});
    // What the game's scenes hold, as the executable registers it (the splash holds the services).
    content::registerAllComponents(*engine);
    if (!installBuildList(*engine, std::filesystem::path(MORPHRACE_SOURCE_DIR) / "assets")) {
        throw std::runtime_error("no build list");
    }
    // These values are static and outlive any one engine, so a new engine would otherwise begin
    // with what the previous race left in them.
    game::constant::restoreInitialValues();
    engine->prefs().SetInt(game::constant::unlockLevel, 1);
    return engine;
}

std::unique_ptr<Engine> openLevel1() {
    auto engine = gameEngine();
    if (!engine->loadSceneNow(engine->scenes().indexOf("Gameplay"))) throw std::runtime_error("no gameplay scene");
    waitForRacer(*engine);
    return engine;
}

void waitForRacer(Engine& engine) {
    for (int frame = 0; frame < 600; ++frame) {
        const game::GameManager* registry = game::GameManager::get();
        const game::LevelController* level = registry ? registry->currentlevel.get() : nullptr;
        // `once` has to be clear too, because race() runs until it is set and would otherwise stop
        // before its first frame.
        if (level && level->player && !registry->gameplay->once) return;
        engine.runFrame();
    }
    throw std::runtime_error("the racer was never placed");
}

void restartLevel(Engine& engine) {
    // A win has stored the next level; the same one is wanted again.
    engine.prefs().SetInt(game::constant::unlockLevel, game::GameManager::get()->gameplay->levelNo);
    game::GameManager::get()->gameplay->Restartbtn();
    const int before = engine.scenes().GetActiveScene().handle;
    // The reopened scene is the same one by name, so the change of handle is what shows the
    // reload. Running out of frames does not throw here; waitForRacer() then decides.
    for (int frame = 0; frame < 600 && engine.scenes().GetActiveScene().handle == before; ++frame) engine.runFrame();
    waitForRacer(engine);
}

RaceRecord race(Engine& engine, const std::function<void()>& afterFrame, bool record) {
    RaceRecord r;
    game::AutoplayBot bot(engine);
    game::GamePlay* screen = game::GameManager::get()->gameplay.get();
    while (!game::constant::isGame_Start) {
        bot.act();
        engine.runFrame();
    }
    // Added only after the start press, which makes it the newest object in the scene and places
    // its FixedUpdate behind the racer's.
    if (record) {
        auto* controller = game::GameManager::get()->playerController.get();
        auto* recorder = engine.createObject("VelocityRecorder").AddComponent<VelocityRecorder>();
        recorder->body = controller->GetComponent<Rigidbody>();
        recorder->out = &r.forwardVelocity;
    }
    const double start = engine.time().time();
    const std::int64_t startFrame = engine.time().frameCount();
    // The limit is 300 seconds of game time, not wall time, and it ends a race that never
    // finishes.
    while (!screen->once && engine.time().time() - start < 300.0) {
        bot.act();
        engine.runFrame();
        if (afterFrame) afterFrame();
    }
    r.gameSeconds = engine.time().time() - start;
    r.frames = engine.time().frameCount() - startFrame;
    // `once` only ends the loop; the outcome is read from the panel.
    r.won = screen->levelCompletePanel->activeInHierarchy();
    return r;
}

struct PhysicsFloor::World {
    // The engine's own world set-up (collision algorithms, which bounds are refreshed); only its
    // dynamics world is used.
    physics_detail::WorldState state;
    // These two refer into `state`, so they must stay declared after it.
    btDiscreteDynamicsWorld& dynamics = state.dynamics;
    btCollisionDispatcher& dispatcher = state.dispatcher;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::unique_ptr<btSphereShape> sphere;
    std::unique_ptr<btRigidBody> body;
    btTransform start;
    float mass = 1.0f;
    float downforce = 200.0f;
};

// The racer must already be placed, since its controller supplies the mass and radius. Shapes,
// poses and mass are copied, so the engine may be destroyed once this returns.
PhysicsFloor::PhysicsFloor(Engine& engine, bool triggers) : world_(std::make_unique<World>()) {
    World& w = *world_;
    for (BoxCollider* box : engine.FindObjectsOfType<BoxCollider>()) {
        if (box->isTrigger && !triggers) continue;
        const Transform& t = box->transform();
        // Bullet takes half extents: a size of 10 at scale 2 is 20 wide and goes in as 10.
        auto shape = std::make_unique<btBoxShape>(bt(box->size.get() * t.lossyScale() * 0.5f));
        auto object = std::make_unique<btCollisionObject>();
        // Only the position is carried over; the rotation stays identity, so each box is
        // axis-aligned in this world.
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(bt(t.TransformPoint(box->center)));
        object->setWorldTransform(pose);
        object->setCollisionShape(shape.get());
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (box->isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->forceActivationState(ISLAND_SLEEPING);  // as the engine's static geometry
        // The mask leaves out the static group, so no pairs are made between the boxes themselves,
        // only with the sphere.
        w.dynamics.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // Bullet keeps raw pointers to both. Moving the unique_ptrs leaves the pointed-to objects
        // where they are.
        w.shapes.push_back(std::move(shape));
        w.statics.push_back(std::move(object));
    }
    game::PlayerController* controller = game::GameManager::get()->playerController.get();
    const Rigidbody& rb = *controller->GetComponent<Rigidbody>();
    w.mass = rb.mass;
    w.sphere = std::make_unique<btSphereShape>(controller->GetComponent<SphereCollider>()->radius);
    btVector3 inertia(0, 0, 0);
    w.sphere->calculateLocalInertia(w.mass, inertia);
    w.start.setIdentity();
    const GameObject* startPoint = engine.findByPath("Levels/Level1/Start");
    w.start.setOrigin(bt(startPoint->transform().position()));
    w.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(w.mass, nullptr, w.sphere.get(), inertia));
    w.body->setCenterOfMassTransform(w.start);
    w.body->setAngularFactor(0.0f);  // rotation frozen, as the racer's, and so no gyroscopic pass
    w.body->setFlags(w.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // A body that came to rest would otherwise fall asleep and stop being simulated.
    w.body->setActivationState(DISABLE_DEACTIVATION);
    w.dynamics.addRigidBody(w.body.get());
}

// World's members are destroyed in reverse order, the bodies before the dynamics world, so Bullet
// has to let go of them first.
PhysicsFloor::~PhysicsFloor() {
    World& w = *world_;
    w.dynamics.removeRigidBody(w.body.get());
    for (auto& o : w.statics) w.dynamics.removeCollisionObject(o.get());
}

void PhysicsFloor::reset() {
    World& w = *world_;
    w.body->setCenterOfMassTransform(w.start);
    w.body->setLinearVelocity({0, 0, 0});
    w.body->setAngularVelocity({0, 0, 0});
    w.body->clearForces();
}

namespace {

int triggerOverlaps(const btCollisionDispatcher& dispatcher) {
    int overlaps = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist as soon as the bounding boxes overlap; without contact points the
        // shapes are not touching.
        if (m->getNumContacts() == 0) continue;
        // Either body may be the trigger, so both sets of flags are combined. A sphere resting on
        // two solid boxes inside one trigger counts 1.
        const bool trigger = (m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags()) &
                             btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (trigger) ++overlaps;
    }
    return overlaps;
}

}  // namespace

int PhysicsFloor::step(float forwardVelocity, bool push) {
    World& w = *world_;
    const btVector3 v = w.body->getLinearVelocity();
    // Only z is replaced; sideways and vertical motion stay as the simulation left them.
    w.body->setLinearVelocity({v.x(), v.y(), forwardVelocity});
    // Read before stepping, so these are the contacts found by the previous step, and a new world
    // reports 0.
    const int overlaps = triggerOverlaps(w.dispatcher);
    // The force lasts for this step alone: at mass 1 it adds 200 * 0.02 = 4 to the downward speed.
    if (push) w.body->applyCentralForce({0.0f, -w.downforce, 0.0f});
    // With 0 substeps Bullet advances exactly once by the given time, with no accumulated
    // remainder or interpolation.
    w.dynamics.stepSimulation(0.02f, 0);
    return overlaps;
}

bool PhysicsFloor::stepPushedInTriggers(float forwardVelocity) {
    // step() counts the same manifolds again, as nothing has moved in between. In a world built
    // without triggers this is always false.
    const bool push = triggerOverlaps(world_->dispatcher) > 0;
    step(forwardVelocity, push);
    return push;
}

}  // namespace mr::bench
