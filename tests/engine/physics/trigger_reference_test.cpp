// The world's trigger events against a brute-force reference: after every step, every pair of
// colliders under the trigger rules is put through Bullet's own narrowphase (its sphere-box
// algorithm included), and the pairs found go through the same enter/stay/exit bookkeeping. Moving
// probes of each kind (bodies of each shape, trigger and solid, and a character controller)
// wander among a table of static shapes, some of which are moved, resized or switched between
// trigger and solid on the way (through their reflected fields, as the driver writes them).
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ShapeFactory.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/physics/InstallPhysics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerPairs.h"
#include "engine/reflect/TypeRegistry.h"

#include <btBulletCollisionCommon.h>
#include "tests/support/TriggerLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace mr {
namespace {

using test::HookCalls;
using test::TriggerLog;

// Bullet's narrowphase over every pair, with nothing kept from one step to the next.
class Reference {
public:
    // The body runs once every member is built, so dispatcher_ is ready to take the sphere-box
    // pair. touching() asks that dispatcher for its algorithms, so registering has to come before
    // the first step.
    Reference() { sphereBox_.registerWith(dispatcher_); }

    // The events of this step, as the hooks would hear them.
    HookCalls step(const std::vector<Collider*>& colliders) {
        // One collider as this step sees it. mover is null for static geometry and otherwise an
        // identity to compare, never dereferenced. The object keeps a raw pointer to the shape,
        // and members are destroyed in reverse order, so shape stands before object.
        struct Placed {
            Collider* c;
            const void* mover;
            bool trigger;
            std::unique_ptr<btCollisionShape> shape;
            std::unique_ptr<btCollisionObject> object;
        };
        std::vector<Placed> placed;
        for (Collider* c : colliders) {
            const Transform& t = c->transform();
            auto* controller = dynamic_cast<CharacterController*>(c);
            // A controller is its own mover and counts as solid even with isTrigger set. For the
            // others the attached body is the mover, so two colliders of one body get equal
            // pointers. abs() keeps the shape's scale positive on a mirrored transform.
            Placed p{c, controller ? static_cast<const void*>(controller) : static_cast<const void*>(c->attachedRigidbody()),
                     c->isTrigger && !controller, physics_detail::makeShape(c->shapeFor(glm::abs(t.lossyScale()))),
                     std::make_unique<btCollisionObject>()};
            // A controller stays upright however its transform is turned; glm's quaternion takes w
            // first, so this is the identity.
            const glm::quat rot = controller ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : t.rotation();
            p.object->setWorldTransform(physics_detail::toBt(t.TransformPoint(c->center), rot));
            p.object->setCollisionShape(p.shape.get());
            placed.push_back(std::move(p));
        }
        pairs_.beginStep();
        // j starts after i, so a pair is tried once and a collider never meets itself. The 42
        // colliders of the random test (5 bodies, the walker, 36 statics) give 861 pairs a step.
        for (std::size_t i = 0; i < placed.size(); ++i) {
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const Placed& a = placed[i];
                const Placed& b = placed[j];
                if (!a.trigger && !b.trigger) continue;
                if (!a.mover && !b.mover) continue;
                // The line above has ruled out two null movers, so equal movers here mean two
                // colliders of one body.
                if (a.mover == b.mover || &a.c->gameObject() == &b.c->gameObject()) continue;
                if (touching(*a.object, *b.object)) pairs_.addOverlap(*a.c, *b.c);
            }
        }
        HookCalls out;
        for (const TriggerPairs::Event& e : pairs_.finishStep()) {
            // finishStep gives an exit only to a pair whose enter was marked, so without this call
            // the reference would never expect an exit.
            if (e.kind == TriggerPairs::Kind::Enter) pairs_.markEntered(e.pair);  // as delivery marks it
            const char* hook = e.kind == TriggerPairs::Kind::Enter ? "Enter" : e.kind == TriggerPairs::Kind::Stay ? "Stay" : "Exit";
            // Both sides hear an event, the pair's a first: "TriggerBox0.Enter(Ball)", then
            // "Ball.Enter(TriggerBox0)". Naming the collider's own object is enough because in the
            // random test each body sits on the same object as its collider.
            out.push_back(e.pair.a->gameObject().name() + "." + hook + "(" + e.pair.b->gameObject().name() + ")");
            out.push_back(e.pair.b->gameObject().name() + "." + hook + "(" + e.pair.a->gameObject().name() + ")");
        }
        return out;
    }

private:
    bool touching(const btCollisionObject& x, const btCollisionObject& y) {
        btCollisionObjectWrapper wx(nullptr, x.getCollisionShape(), &x, x.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper wy(nullptr, y.getCollisionShape(), &y, y.getWorldTransform(), -1, -1);
        btCollisionAlgorithm* algorithm = dispatcher_.findAlgorithm(&wx, &wy, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        btManifoldResult result(&wx, &wy);
        algorithm->processCollision(&wx, &wy, btDispatcherInfo(), &result);
        btManifoldArray manifolds;
        algorithm->getAllContactManifolds(manifolds);
        bool touch = false;
        for (int i = 0; i < manifolds.size(); ++i) {
            // Bullet also keeps contact points of shapes that are close but still apart, with a
            // positive distance. Only a negative distance, real penetration, counts; shapes that
            // just meet at 0 do not.
            for (int k = 0; k < manifolds[i]->getNumContacts(); ++k) touch = touch || manifolds[i]->getContactPoint(k).getDistance() < 0.0f;
        }
        // The algorithm was built in memory that belongs to the dispatcher, so it is destroyed by
        // hand and the memory handed back; a plain delete would be wrong. The contacts have to be
        // read before this, since the manifold goes with the algorithm.
        algorithm->~btCollisionAlgorithm();
        dispatcher_.freeCollisionAlgorithm(algorithm);
        return touch;
    }

    // Members are destroyed in reverse, so the dispatcher goes before the configuration it points
    // to and before the pair registered with it. Keep this order.
    physics_detail::SphereBoxPair sphereBox_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    TriggerPairs pairs_;
};

struct StaticShape {
    const char* name;
    std::function<Collider*(GameObject&)> add;
};

// The static shapes a level may hold, trigger and solid.
const StaticShape kStatics[] = {
    {"TriggerBox",
     [](GameObject& o) -> Collider* {
         auto* b = o.AddComponent<BoxCollider>();
         b->isTrigger = true;
         b->size = {4.0f, 2.0f, 3.0f};
         return b;
     }},
    {"LongTriggerBox",
     [](GameObject& o) -> Collider* {
         auto* b = o.AddComponent<BoxCollider>();
         b->isTrigger = true;
         b->size = {2.0f, 1.0f, 30.0f};
         return b;
     }},
    {"TurnedTriggerBox",
     [](GameObject& o) -> Collider* {
         o.transform().setEulerAngles({10.0f, 35.0f, 5.0f});
         auto* b = o.AddComponent<BoxCollider>();
         b->isTrigger = true;
         b->size = {3.0f, 2.0f, 2.0f};
         b->center = {0.5f, 0.0f, 0.0f};
         return b;
     }},
    {"ScaledTriggerBox",
     [](GameObject& o) -> Collider* {
         o.transform().setLocalScale({2.0f, 0.5f, 1.5f});
         auto* b = o.AddComponent<BoxCollider>();
         b->isTrigger = true;
         return b;
     }},
    {"SolidBox",
     [](GameObject& o) -> Collider* {
         auto* b = o.AddComponent<BoxCollider>();
         b->size = {3.0f, 1.0f, 3.0f};
         return b;
     }},
    {"TriggerSphere",
     [](GameObject& o) -> Collider* {
         auto* s = o.AddComponent<SphereCollider>();
         s->isTrigger = true;
         s->radius = 1.2f;
         return s;
     }},
    {"SolidSphere", [](GameObject& o) -> Collider* { return o.AddComponent<SphereCollider>(); }},
    {"TriggerCapsuleX",
     [](GameObject& o) -> Collider* {
         auto* c = o.AddComponent<CapsuleCollider>();
         c->isTrigger = true;
         c->direction = 0;
         c->height = 4.0f;
         return c;
     }},
    {"TriggerCapsuleZ",
     [](GameObject& o) -> Collider* {
         auto* c = o.AddComponent<CapsuleCollider>();
         c->isTrigger = true;
         c->direction = 2;
         return c;
     }},
};

// Unlike the static shapes, add leaves isTrigger alone here: the test copies trigger onto the
// collider afterwards, so Ball and TriggerBall can use the same add.
struct Mover {
    const char* name;
    bool trigger;
    std::function<Collider*(GameObject&)> add;
};

// Moving probes: kinematic bodies placed anew on every step.
const Mover kMovers[] = {
    {"Ball", false, [](GameObject& o) -> Collider* { return o.AddComponent<SphereCollider>(); }},
    {"TriggerBall", true, [](GameObject& o) -> Collider* { return o.AddComponent<SphereCollider>(); }},
    {"Crate", false, [](GameObject& o) -> Collider* { return o.AddComponent<BoxCollider>(); }},
    {"TriggerCrate", true,
     [](GameObject& o) -> Collider* {
         auto* b = o.AddComponent<BoxCollider>();
         b->size = {1.0f, 0.5f, 2.0f};
         return b;
     }},
    {"Pill", true, [](GameObject& o) -> Collider* { return o.AddComponent<CapsuleCollider>(); }},
};

TEST(PhysicsTriggerPairs, TheWorldHearsWhatABruteForceReferenceFindsOverRandomMoves) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // All draws share one generator, so their order matters for repeating a seed. Where
        // several stand together below they sit in braces, which C++ evaluates left to right;
        // among plain function arguments the order would be up to the compiler.
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
        Engine e(EngineOptions{false});
        installPhysics(e);
        e.findModule<PhysicsWorld>()->setGravity(glm::vec3(0.0f));
        HookCalls log;
        std::vector<Collider*> colliders;
        std::vector<Collider*> statics;
        // 36 objects over 9 shapes give four of each; the index in the name (TriggerBox0,
        // TriggerBox9) keeps their log lines apart.
        for (int i = 0; i < 36; ++i) {
            const StaticShape& shape = kStatics[static_cast<std::size_t>(i) % std::size(kStatics)];
            GameObject& o = e.createObject(std::string(shape.name) + std::to_string(i));
            o.transform().setPosition({uniform(-3.0f, 3.0f), uniform(-1.0f, 1.0f), uniform(0.0f, 60.0f)});
            statics.push_back(shape.add(o));
            o.AddComponent<TriggerLog>()->out = &log;
        }
        std::vector<Rigidbody*> bodies;
        for (const Mover& m : kMovers) {
            GameObject& o = e.createObject(m.name);
            auto* rb = o.AddComponent<Rigidbody>();
            rb->isKinematic = true;
            Collider* c = m.add(o);
            c->isTrigger = m.trigger;
            o.AddComponent<TriggerLog>()->out = &log;
            bodies.push_back(rb);
            colliders.push_back(c);
        }
        GameObject& walker = e.createObject("Walker");
        walker.transform().setPosition({0.0f, 0.0f, 30.0f});
        auto* controller = walker.AddComponent<CharacterController>();
        walker.AddComponent<TriggerLog>()->out = &log;
        colliders.push_back(controller);
        // The movers stand first here though the statics were created first. The comparison still
        // holds, because finishStep orders events by the colliders' physics order and not by the
        // order in which overlaps were added.
        colliders.insert(colliders.end(), statics.begin(), statics.end());

        const TypeRegistry& types = e.types();
        Reference reference;
        for (int step = 0; step < 200; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            for (Rigidbody* rb : bodies) {
                Transform& t = rb->transform();
                t.setPosition({uniform(-4.0f, 4.0f), uniform(-1.5f, 1.5f), uniform(-2.0f, 62.0f)});
                t.setEulerAngles({uniform(0.0f, 360.0f), uniform(0.0f, 360.0f), uniform(0.0f, 360.0f)});
            }
            // The controller moves by an offset from where it stands, at most 3 along z, while the
            // bodies jump anywhere; its overlaps can last over several steps.
            controller->Move({uniform(-1.0f, 1.0f), uniform(-0.5f, 0.5f), uniform(-3.0f, 3.0f)});
            // True on steps 3, 10, 17 and so on up to 199, 29 times per seed, which leaves six
            // steps between changes with the statics left alone.
            if (step % 7 == 3) {
                // A static volume changes as the driver changes it, or moves.
                Collider& c = *statics[random() % statics.size()];
                const TypeInfo& type = *types.of(c);
                switch (random() % 4) {
                // set returns an error text, empty on success, so a refused write stops the test
                // here.
                case 0: ASSERT_EQ(type.field("isTrigger")->set(c, !c.isTrigger, NoRefs()), ""); break;
                case 1: {
                    const nlohmann::json centre{uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f)};
                    ASSERT_EQ(type.field("center")->set(c, centre, NoRefs()), "");
                    break;
                }
                case 2:
                    // Boxes have a size; a static without that field, a sphere or a capsule, gets
                    // a new radius instead.
                    if (const FieldInfo* size = type.field("size")) {
                        ASSERT_EQ(size->set(c, nlohmann::json{uniform(0.5f, 5.0f), uniform(0.5f, 3.0f), uniform(0.5f, 8.0f)}, NoRefs()),
                                  "");
                    } else {
                        ASSERT_EQ(type.field("radius")->set(c, uniform(0.3f, 2.0f), NoRefs()), "");
                    }
                    break;
                default: c.transform().setPosition({uniform(-3.0f, 3.0f), uniform(-1.0f, 1.0f), uniform(0.0f, 60.0f)}); break;
                }
            }
            // Clearing first leaves only this frame's calls to compare. One frame of one fixed
            // step matches one reference step, which reads the transforms after the frame. Both
            // sides carry their pairs forward, so the first mismatch ends the test.
            log.clear();
            e.frame(Time::kFixedDeltaTime);
            ASSERT_EQ(log, reference.step(colliders));
        }
    }
}

// A static volume's value written through its reflected field is followed from the next step on.
TEST(PhysicsTriggerPairs, AValueWrittenThroughItsFieldIsSeenTheNextStep) {
    struct Case {
        const char* field;
        nlohmann::json value;
        bool startsAsTrigger;
    };
    // The ball stands at x 5 and the box starts 2 wide. A size of 12 stretches it from -1..1 to
    // -6..6, and a centre of 5 moves it to 4..6. In the last case it covers the ball from the
    // start but is solid until the write.
    const Case cases[] = {
        {"size", {12.0f, 2.0f, 2.0f}, true},
        {"center", {5.0f, 0.0f, 0.0f}, true},
        {"isTrigger", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Engine e(EngineOptions{false});
        installPhysics(e);
        HookCalls log;
        GameObject& zone = e.createObject("Zone");
        auto* box = zone.AddComponent<BoxCollider>();
        box->isTrigger = c.startsAsTrigger;
        box->size = glm::vec3(2.0f);
        if (!c.startsAsTrigger) box->center = {5.0f, 0.0f, 0.0f};
        zone.AddComponent<TriggerLog>()->out = &log;
        GameObject& ball = e.createObject("Ball");
        ball.transform().setPosition({5.0f, 0.0f, 0.0f});
        ball.AddComponent<Rigidbody>()->isKinematic = true;
        ball.AddComponent<SphereCollider>();
        for (int i = 0; i < 3; ++i) e.frame(Time::kFixedDeltaTime);
        ASSERT_EQ(log, HookCalls{});
        ASSERT_EQ(e.types().of(*box)->field(c.field)->set(*box, c.value, NoRefs()), "");
        e.frame(Time::kFixedDeltaTime);
        // Only the zone carries a listener, so the ball's side does not show. The first
        // overlapping step gives the enter and a stay together.
        EXPECT_EQ(log, (HookCalls{"Zone.Enter(Ball)", "Zone.Stay(Ball)"}));
    }
}

}  // namespace
}  // namespace mr
