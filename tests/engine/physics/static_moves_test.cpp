// A static collider the world has already placed is followed wherever a change comes from: its
// own transform, an ancestor's, a new parent, its collider's centre or the values of its shape,
// for every kind of shape. (The world passes over static colliders whose transform and values
// stand still.)
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/InstallPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace mr {
namespace {

// Counts calls and ignores which collider was met, so an exact count only means something where
// the zone has a single possible partner, the ball.
class Touches final : public Behaviour {
public:
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

// One zone and one ball, 3.5 apart: the zone's box spans x -1 to 1, the ball x 4.5 to 5.5. Neither
// the zone nor its parent has a Rigidbody, so the zone's collider is static; the ball brings the
// body.
struct Rig {
    Rig() : e(EngineOptions{false}) {
        installPhysics(e);
        holder = &e.createObject("Holder");
        other = &e.createObject("Other");
        other->transform().setPosition({5.0f, 0.0f, 0.0f});
        zone = &e.createObject("Zone", holder);
        box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = glm::vec3(2.0f);
        touches = zone->AddComponent<Touches>();
        GameObject& ball = e.createObject("Ball");
        ball.transform().setPosition({5.0f, 0.0f, 0.0f});
        // Without gravity the ball stays at x 5, so an enter or exit can come only from a change
        // to the zone.
        ball.AddComponent<Rigidbody>()->useGravity = false;
        ball.AddComponent<SphereCollider>()->radius = 0.5f;
    }
    // A frame of exactly one fixed delta runs one physics step, so n frames are n steps.
    void steps(int n) {
        for (int i = 0; i < n; ++i) e.frame(Time::kFixedDeltaTime);
    }
    Engine e;
    GameObject* holder = nullptr;
    GameObject* other = nullptr;
    GameObject* zone = nullptr;
    BoxCollider* box = nullptr;
    Touches* touches = nullptr;
};

TEST(PhysicsStaticColliders, AMovedVolumeIsFollowedWhereverTheChangeComesFrom) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> reach;  // brings the volume onto the ball
        std::function<void(Rig&)> leave;  // takes it away again
    };
    // Every reach must bring the box past x 4.5: the parent at 4.5 gives 3.5 to 5.5, a parent
    // scale of 6 gives -6 to 6, a size of 10 gives -5 to 5. With false, setParent keeps the local
    // position 0, so the zone lands on Other at x 5.
    const Case cases[] = {
        {"own position", [](Rig& r) { r.zone->transform().setLocalPosition({5.0f, 0.0f, 0.0f}); },
         [](Rig& r) { r.zone->transform().setLocalPosition({0.0f, 0.0f, 0.0f}); }},
        {"parent position", [](Rig& r) { r.holder->transform().setPosition({4.5f, 0.0f, 0.0f}); },
         [](Rig& r) { r.holder->transform().setPosition({-3.0f, 0.0f, 0.0f}); }},
        {"parent scale", [](Rig& r) { r.holder->transform().setLocalScale({6.0f, 1.0f, 1.0f}); },
         [](Rig& r) { r.holder->transform().setLocalScale({1.0f, 1.0f, 1.0f}); }},
        {"parent rotation", [](Rig& r) {
             r.zone->transform().setLocalPosition({0.0f, 0.0f, 5.0f});
             // Lets the world place the box at z 5, still clear of the ball, so the rotation is
             // the only change left to notice. A quarter turn about y then carries (0, 0, 5) to
             // (5, 0, 0).
             r.steps(2);
             r.holder->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
         },
         [](Rig& r) { r.holder->transform().setEulerAngles({0.0f, 0.0f, 0.0f}); }},
        {"new parent", [](Rig& r) { r.zone->setParent(r.other, false); },
         [](Rig& r) { r.zone->setParent(r.holder, false); }},
        {"collider centre", [](Rig& r) { r.box->center = {5.0f, 0.0f, 0.0f}; }, [](Rig& r) { r.box->center = {}; }},
        {"collider size", [](Rig& r) { r.box->size = {10.0f, 2.0f, 2.0f}; }, [](Rig& r) { r.box->size = glm::vec3(2.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        // The collider has to be placed before it is changed, or the case would test first
        // placement instead of following.
        r.steps(3);
        // A failed ASSERT leaves the whole test, so the remaining cases do not run either.
        ASSERT_EQ(r.touches->enters, 0);
        c.reach(r);
        r.steps(2);
        EXPECT_EQ(r.touches->enters, 1);
        c.leave(r);
        r.steps(2);
        EXPECT_EQ(r.touches->exits, 1);
    }
}

// The shape's own values, for the other kinds of static volume: a sphere's radius, a capsule's
// height and axis.
TEST(PhysicsStaticColliders, AVolumeWhoseShapeValuesChangeIsFollowed) {
    struct Case {
        const char* what;
        // Picks the concrete collider; reach and leave cast back to it unchecked, so all three
        // functions of a row must name the same class.
        std::function<Collider*(GameObject&)> add;
        std::function<void(Collider&)> reach;
        std::function<void(Collider&)> leave;
    };
    // The volume stays at the origin and only its shape grows: a radius of 5 reaches x 5, and a
    // height of 12 along x reaches x 6, both past the ball's near side at 4.5.
    const Case cases[] = {
        {"sphere radius", [](GameObject& o) -> Collider* { return o.AddComponent<SphereCollider>(); },
         [](Collider& c) { static_cast<SphereCollider&>(c).radius = 5.0f; },
         [](Collider& c) { static_cast<SphereCollider&>(c).radius = 0.5f; }},
        {"capsule height along x",
         [](GameObject& o) -> Collider* {
             auto* capsule = o.AddComponent<CapsuleCollider>();
             capsule->direction = 0;
             return capsule;
         },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 12.0f; },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 2.0f; }},
        {"capsule axis", [](GameObject& o) -> Collider* {
             auto* capsule = o.AddComponent<CapsuleCollider>();
             // Long enough from the start but not yet along x, so turning the axis alone makes it
             // meet the ball.
             capsule->height = 12.0f;
             return capsule;
         },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 0; },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e(EngineOptions{false});
        installPhysics(e);
        GameObject& zone = e.createObject("Zone");
        Collider* volume = c.add(zone);
        volume->isTrigger = true;
        auto* touches = zone.AddComponent<Touches>();
        GameObject& ball = e.createObject("Ball");
        ball.transform().setPosition({5.0f, 0.0f, 0.0f});
        ball.AddComponent<Rigidbody>()->useGravity = false;
        ball.AddComponent<SphereCollider>()->radius = 0.5f;
        auto steps = [&](int n) {
            for (int i = 0; i < n; ++i) e.frame(Time::kFixedDeltaTime);
        };
        steps(3);
        ASSERT_EQ(touches->enters, 0);
        c.reach(*volume);
        steps(2);
        EXPECT_EQ(touches->enters, 1);
        c.leave(*volume);
        steps(2);
        EXPECT_EQ(touches->exits, 1);
    }
}

}  // namespace
}  // namespace mr
