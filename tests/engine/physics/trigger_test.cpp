// Trigger callbacks of the 3D physics (enter, stay, exit: order, counts, leaving) and the 2D
// stay contacts (every step, stable order, rect placement).
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/InstallPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/CaseName.h"
#include "tests/support/TriggerLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace mr {
namespace {

using test::HookCalls;
using test::TriggerLog;

std::unique_ptr<Engine> makeEngine() {
    auto e = std::make_unique<Engine>(EngineOptions{false});
    installPhysics(*e);
    return e;
}

TriggerLog& listen(GameObject& o, HookCalls& log) {
    auto* t = o.AddComponent<TriggerLog>();
    t->out = &log;
    return *t;
}

template <class C>
C& collider(GameObject& o, bool trigger) {
    C* c = o.AddComponent<C>();
    c->isTrigger = trigger;
    return *c;
}

// Runs frames of one fixed step each, with "|" after each frame in the log.
void steps(Engine& e, HookCalls& log, int n) {
    // A frame without any hook still leaves its "|", so silent steps count in a comparison.
    for (int i = 0; i < n; ++i) {
        e.frame(Time::kFixedDeltaTime);
        log.push_back("|");
    }
}

TEST(PhysicsTriggers, BodyPassingThroughAVolumeGetsEnterEveryStayAndOneExit) {
    auto e = makeEngine();
    HookCalls log;
    GameObject& zone = e->createObject("Zone");
    zone.setTag("Finish");
    collider<BoxCollider>(zone, true).size = glm::vec3(2.0f);
    listen(zone, log);
    // Static geometry overlapping the zone never triggers it.
    GameObject& decor = e->createObject("Decor");
    // The decor spans y -2.1 to -0.9, so it reaches 0.1 into the zone, whose bottom is at -1. The
    // ball's lowest point is at -0.5, so it passes 0.4 above the decor and keeps its speed.
    decor.transform().setPosition({0.0f, -1.5f, 0.0f});
    collider<BoxCollider>(decor, false).size = glm::vec3(3.0f, 1.2f, 3.0f);
    GameObject& mover = e->createObject("Mover");
    // The zone's half width of 1 plus the radius of 0.5 means overlap while x is between -1.5 and
    // 1.5. The extra 0.05 keeps the steps clear of those limits: -1.55 at step 15, -1.45 at 16,
    // 1.45 at 45, 1.55 at 46.
    mover.transform().setPosition({-3.05f, 0.0f, 0.0f});
    auto* rb = mover.AddComponent<Rigidbody>();
    rb->useGravity = false;
    collider<SphereCollider>(mover, false).radius = 0.5f;
    std::vector<std::string> tagsSeen;
    // The mover's listener notes the tag of what it meets; its first entry has to be the zone's,
    // read through the object handed to the hook.
    listen(mover, log).onHook = [&](const std::string&, GameObject& other) { tagsSeen.push_back(other.tag()); };
    rb->setVelocity({5.0f, 0.0f, 0.0f});  // 0.1 per step: overlapping from step 16 (x -1.45) to 45 (x 1.45)

    struct Seen {
        std::vector<int> enter, stay, exit;
    };
    std::map<std::string, Seen> seen;
    std::vector<std::string> firstStep;
    for (int step = 1; step <= 60; ++step) {
        log.clear();
        e->frame(Time::kFixedDeltaTime);
        for (const std::string& line : log) {
            const std::string who = line.substr(0, line.find('.'));
            if (line.find(".Enter(") != std::string::npos) seen[who].enter.push_back(step);
            if (line.find(".Stay(") != std::string::npos) seen[who].stay.push_back(step);
            if (line.find(".Exit(") != std::string::npos) seen[who].exit.push_back(step);
        }
        if (step == 16) firstStep = log;
    }

    std::vector<int> overlapping;
    // Stays include the step of the enter, and the exit comes one step after the last of them: 30
    // stays, 16 to 45, then the exit at 46.
    for (int s = 16; s <= 45; ++s) overlapping.push_back(s);
    for (const char* who : {"Zone", "Mover"}) {
        SCOPED_TRACE(who);
        // A single enter at 16 also shows that the decor goes unheard: it overlaps the zone from
        // the start and would have given the zone an enter at step 1.
        EXPECT_EQ(seen[who].enter, std::vector<int>{16});
        EXPECT_EQ(seen[who].stay, overlapping);
        EXPECT_EQ(seen[who].exit, std::vector<int>{46});
    }
    EXPECT_EQ(seen.size(), 2u) << "only the zone and the mover hear anything";
    // Within a step: the pair's lower-ranked collider (the zone, enabled first) hears first.
    EXPECT_EQ(firstStep, (HookCalls{"Zone.Enter(Mover)", "Mover.Enter(Zone)", "Zone.Stay(Mover)", "Mover.Stay(Zone)"}));
    ASSERT_FALSE(tagsSeen.empty());
    EXPECT_EQ(tagsSeen.front(), "Finish");
}

// A player body with a form child carrying the collider, inside a static trigger zone.
struct ZoneScene {
    std::unique_ptr<Engine> engine = makeEngine();
    HookCalls log;
    GameObject* zone = nullptr;
    GameObject* player = nullptr;
    GameObject* form = nullptr;
    BoxCollider* formCollider = nullptr;
    Rigidbody* body = nullptr;

    // The form sits in the middle of the zone with no gravity to move it. Two steps deliver the
    // enter and the log is then cleared, so a case starts with the overlap already entered and
    // records only what happens from act on.
    ZoneScene() {
        Engine& e = *engine;
        zone = &e.createObject("Zone");
        collider<BoxCollider>(*zone, true).size = glm::vec3(4.0f);
        listen(*zone, log);
        player = &e.createObject("Player");
        body = player->AddComponent<Rigidbody>();
        body->useGravity = false;
        listen(*player, log);
        // The collider is on the child and the body on the parent, so three objects can hear: the
        // zone, the form, and the player that holds the body.
        form = &e.createObject("Form", player);
        form->setTag("Player");
        formCollider = &collider<BoxCollider>(*form, false);
        listen(*form, log);
        steps(e, log, 2);
        log.clear();
    }
};

// act runs on the settled scene, and expected is the whole log it leaves, marks included. A mark's
// place tells whether a call came at once or in a later step.
struct LeaveCase {
    std::string name;
    std::function<void(ZoneScene&)> act;
    HookCalls expected;
};

// The hooks of one event run in a fixed order: zone, form, then player. They name the other
// collider's object, so the zone hears Form and never Player.
const std::vector<LeaveCase> kLeaveCases = {
    {"the zone hears a child collider, and so does the body's object",
     [](ZoneScene& s) { steps(*s.engine, s.log, 1); },
     {"Zone.Stay(Form)", "Form.Stay(Zone)", "Player.Stay(Zone)", "|"}},
    {"a deactivated collider object leaves at once; re-activated it enters again",
     [](ZoneScene& s) {
         // The exits stand before the "deactivated" mark, so they are delivered inside SetActive.
         // The form is inactive by then and hears none itself.
         s.form->SetActive(false);
         s.log.push_back("deactivated");
         steps(*s.engine, s.log, 2);
         s.form->SetActive(true);
         steps(*s.engine, s.log, 1);
     },
     {"Zone.Exit(Form)", "Player.Exit(Zone)", "deactivated", "|", "|", "Zone.Enter(Form)", "Form.Enter(Zone)",
      "Player.Enter(Zone)", "Zone.Stay(Form)", "Form.Stay(Zone)", "Player.Stay(Zone)", "|"}},
    {"a disabled collider leaves at once; its object's components still hear the exit",
     [](ZoneScene& s) {
         // Only the component is off and the object stays active, which is why Form.Exit(Zone)
         // appears here and not in the case above.
         s.formCollider->setEnabled(false);
         steps(*s.engine, s.log, 2);
     },
     {"Zone.Exit(Form)", "Form.Exit(Zone)", "Player.Exit(Zone)", "|", "|"}},
    {"a destroyed collider object leaves at the next step, still valid for the zone",
     [](ZoneScene& s) {
         s.engine->Destroy(*s.form);
         steps(*s.engine, s.log, 2);
     },
     {"Zone.Exit(Form)", "Player.Exit(Zone)", "|", "|"}},
    {"a destroyed zone leaves the same way",
     [](ZoneScene& s) {
         s.engine->Destroy(*s.zone);
         steps(*s.engine, s.log, 2);
     },
     {"Form.Exit(Zone)", "Player.Exit(Zone)", "|", "|"}},
    {"deactivating the whole player: only the zone hears",
     [](ZoneScene& s) {
         s.player->SetActive(false);
         steps(*s.engine, s.log, 1);
     },
     {"Zone.Exit(Form)", "|"}},
    {"a body disabled leaves its collider static: static against static ends the overlap",
     [](ZoneScene& s) {
         // The form's collider is still there and still inside the zone, but without a body both
         // sides are static. The player, whose body is off, gets no exit.
         s.body->setEnabled(false);
         steps(*s.engine, s.log, 2);
     },
     {"Zone.Exit(Form)", "Form.Exit(Zone)", "|", "|"}},
    {"destroyed from inside a stay: the next step of the same frame ends the pair",
     [](ZoneScene& s) {
         // The hook fires on the zone's stay, before the form and the player are called for that
         // same stay; the player still hears its own.
         s.zone->GetComponent<TriggerLog>()->onHook = [&s](const std::string& hook, GameObject& other) {
             if (hook == "Stay") s.engine->Destroy(other);
         };
         // Two steps in one frame put the stay and the exit before the same "|", which shows that
         // the pair does not wait for the next frame to end.
         s.engine->frame(2 * Time::kFixedDeltaTime);  // two fixed steps
         s.log.push_back("|");
         steps(*s.engine, s.log, 1);
     },
     // The form's own listener is destroyed from the zone's call on, so it hears nothing more.
     {"Zone.Stay(Form)", "Player.Stay(Zone)", "Zone.Exit(Form)", "Player.Exit(Zone)", "|", "|"}},
    {"no stays while the time scale is 0; they resume with it",
     [](ZoneScene& s) {
         // At time scale 0 a frame runs no fixed step. The overlap is kept meanwhile, so the first
         // call afterwards is a stay and not a new enter.
         s.engine->time().setTimeScale(0.0f);
         steps(*s.engine, s.log, 3);
         s.engine->time().setTimeScale(1.0f);
         steps(*s.engine, s.log, 1);
     },
     {"|", "|", "|", "Zone.Stay(Form)", "Form.Stay(Zone)", "Player.Stay(Zone)", "|"}},
};

class PhysicsLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(PhysicsLeaving, CallsInOrder) {
    ZoneScene scene;
    GetParam().act(scene);
    EXPECT_EQ(scene.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsLeaving, ::testing::ValuesIn(kLeaveCases), test::ByCaseName());

TEST(PhysicsTriggers, PartnersAreReportedInTheOrderTheyWereFirstEnabled) {
    auto e = makeEngine();
    HookCalls log;
    // Enabled in the order A, M, B, C; placed so space and creation order disagree.
    const std::vector<std::pair<const char*, float>> zones = {{"A", 0.6f}, {"B", -0.6f}, {"C", 0.0f}};
    // Along x the order is B, C, A, but A is enabled first and B before C. M comes between A and
    // B, so its partners rank on both sides of it.
    GameObject& a = e->createObject(zones[0].first);
    a.transform().setPosition({zones[0].second, 0, 0});
    collider<BoxCollider>(a, true);
    GameObject& m = e->createObject("M");
    m.AddComponent<Rigidbody>()->useGravity = false;
    collider<SphereCollider>(m, false);
    listen(m, log);
    for (std::size_t i = 1; i < zones.size(); ++i) {
        GameObject& z = e->createObject(zones[i].first);
        z.transform().setPosition({zones[i].second, 0, 0});
        collider<BoxCollider>(z, true);
    }
    steps(*e, log, 3);
    // Events go pair by pair: the first step gives A's enter and stay before B's enter, not all
    // the enters first.
    EXPECT_EQ(log, (HookCalls{"M.Enter(A)", "M.Stay(A)", "M.Enter(B)", "M.Stay(B)", "M.Enter(C)", "M.Stay(C)", "|", "M.Stay(A)",
                              "M.Stay(B)", "M.Stay(C)", "|", "M.Stay(A)", "M.Stay(B)", "M.Stay(C)", "|"}));
}

// --- 2D ---------------------------------------------------------------------------------------

GameObject& box2D(Engine& e, const char* name, glm::vec2 pos, glm::vec2 size, bool trigger) {
    GameObject& o = e.createObject(name);
    o.setTag(name);
    o.transform().setPosition({pos, 0.0f});
    auto* c = o.AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
}

struct Order2DCase {
    std::string name;
    std::vector<const char*> zonesFirst;  // zones enabled before the pointer, in this order
    HookCalls expectedPerStep;
};

class Physics2DOrder : public ::testing::TestWithParam<Order2DCase> {};

TEST_P(Physics2DOrder, PointerHearsEachZoneEveryStepInEnableOrder) {
    auto e = makeEngine();
    HookCalls log;
    const Order2DCase& c = GetParam();
    for (const char* z : c.zonesFirst) {
        // Ten wide, X2 covers x -9 to 1 and X3 -1 to 9, so both overlap the pointer's whole width,
        // -1 to 1, and neither reaches it better than the other.
        const float x = std::string(z) == "X2" ? -4.0f : 4.0f;
        box2D(*e, z, {x, 0.0f}, {10.0f, 10.0f}, false);
    }
    GameObject& pointer = box2D(*e, "Pointer", {0.0f, 0.0f}, {2.0f, 20.0f}, true);
    pointer.AddComponent<Rigidbody2D>();
    listen(pointer, log);
    box2D(*e, "Far", {100.0f, 0.0f}, {1.0f, 1.0f}, false);   // touches nothing
    // It also lies within the pointer, at x -0.5 to 0.5 and y 2.5 to 3.5, so the pointer hears it,
    // and last because it is enabled last.
    box2D(*e, "Solid", {0.0f, 3.0f}, {1.0f, 1.0f}, false);   // overlaps the zones, no trigger
    for (int step = 0; step < 3; ++step) {
        log.clear();
        e->frame(Time::kFixedDeltaTime);
        EXPECT_EQ(log, c.expectedPerStep) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Physics2DOrder,
                         ::testing::Values(Order2DCase{"x2 first", {"X2", "X3"}, {"Pointer.Stay2D(X2)", "Pointer.Stay2D(X3)", "Pointer.Stay2D(Solid)"}},
                                           Order2DCase{"x3 first", {"X3", "X2"}, {"Pointer.Stay2D(X3)", "Pointer.Stay2D(X2)", "Pointer.Stay2D(Solid)"}}),
                         test::ByCaseName());

TEST(Physics2D, CollidersOfOneBodyStopMeetingWhenABodyJoinsTheirParentAndMeetAgainWhenItGoes) {
    // Which body a collider belongs to is found again whenever the hierarchy or what is
    // enabled changes, however many steps stood still before.
    auto e = makeEngine();
    HookCalls log;
    // A covers x -2 to 2 and B -1 to 3. The parent stays at the origin, so joining or leaving it
    // does not move them, and only the body decides whether they meet.
    GameObject& parent = e->createObject("Parent");
    GameObject& a = box2D(*e, "A", {0.0f, 0.0f}, {4.0f, 4.0f}, true);
    GameObject& b = box2D(*e, "B", {1.0f, 0.0f}, {4.0f, 4.0f}, false);
    a.setParent(&parent);
    b.setParent(&parent);
    listen(a, log);
    // A pair that may meet again is found by Box2D's next pass over pairs: the second step tells.
    auto stepTwice = [&] {
        // The log is cleared between the two frames, so only the second step is compared.
        e->frame(Time::kFixedDeltaTime);
        log.clear();
        e->frame(Time::kFixedDeltaTime);
    };
    stepTwice();
    EXPECT_EQ(log, (HookCalls{"A.Stay2D(B)"})) << "no body: they meet";
    auto* body = parent.AddComponent<Rigidbody2D>();
    stepTwice();
    EXPECT_EQ(log, HookCalls{}) << "one body on their parent";
    body->setEnabled(false);
    stepTwice();
    EXPECT_EQ(log, (HookCalls{"A.Stay2D(B)"})) << "the body disabled";
    body->setEnabled(true);
    stepTwice();
    EXPECT_EQ(log, HookCalls{}) << "enabled again";
    b.setParent(nullptr);
    stepTwice();
    EXPECT_EQ(log, (HookCalls{"A.Stay2D(B)"})) << "B left the body's object";
}

TEST(Physics2D, RectPlacedCollidersMeetOnlyWhileTheirRectsOverlap) {
    auto e = makeEngine();
    HookCalls log;
    GameObject& canvas = e->createObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto rectObject = [&](const char* name, glm::vec2 pos, glm::vec2 size, bool trigger) -> GameObject& {
        GameObject& o = e->createObject(name, &canvas);
        o.setTag(name);
        auto* rt = o.AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->size = size;
        o.AddComponent<BoxCollider2D>()->isTrigger = trigger;  // size 0: the rect's own
        return o;
    };
    rectObject("X4", {0.0f, 0.0f}, {100.0f, 50.0f}, false);
    GameObject& pointer = rectObject("Pointer", {200.0f, 0.0f}, {10.0f, 10.0f}, true);
    listen(pointer, log);
    auto* rt = pointer.GetComponent<RectTransform>();

    struct Move {
        float x;
        bool touching;
    };
    // X4 spans -50 to 50 and the pointer reaches 5 to each side, so they meet while x is between
    // -55 and 55: 40 and -54 are inside, 56 is just out. The moves go in, out, and in again on the
    // other side.
    for (const Move& m : {Move{200.0f, false}, Move{40.0f, true}, Move{56.0f, false}, Move{-54.0f, true}}) {
        rt->anchoredPosition.x = m.x;
        log.clear();
        e->frame(Time::kFixedDeltaTime);
        EXPECT_EQ(log, m.touching ? HookCalls{"Pointer.Stay2D(X4)"} : HookCalls{}) << "pointer at " << m.x;
    }
    // Disabled, it stops at once; the time scale at 0 stops everything.
    pointer.GetComponent<BoxCollider2D>()->setEnabled(false);
    log.clear();
    // The pointer still stands at -54, over X4, so the silence comes from disabling alone.
    steps(*e, log, 1);
    EXPECT_EQ(log, HookCalls{"|"});
    pointer.GetComponent<BoxCollider2D>()->setEnabled(true);
    e->time().setTimeScale(0.0f);
    steps(*e, log, 2);
    // The log was not cleared after the disabled step: its one mark and the two of the stopped
    // frames make three.
    EXPECT_EQ(log, (HookCalls{"|", "|", "|"}));
}

// Two boxes that stood still for a while, then one thing changes: the contacts follow at once.
struct Settled2DCase {
    std::string name;
    glm::vec2 pointerAt;  // X covers x 0.5 to 2.5, the pointer 2 wide around this
    std::function<void(GameObject& pointer, GameObject& x)> change;
    HookCalls expectedAfter;  // in each of the two steps after the change
};

// GoogleTest finds this by its argument type and prints the case's name on a failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const Settled2DCase& c, std::ostream* out) { *out << c.name; }

class Physics2DSettled : public ::testing::TestWithParam<Settled2DCase> {};

TEST_P(Physics2DSettled, ContactsFollowAChangeAfterTheBoxesStoodStill) {
    const Settled2DCase& c = GetParam();
    auto e = makeEngine();
    HookCalls log;
    GameObject& x = box2D(*e, "X", {1.5f, 0.0f}, {2.0f, 2.0f}, false);
    GameObject& pointer = box2D(*e, "Pointer", c.pointerAt, {2.0f, 2.0f}, true);
    listen(pointer, log);
    // The limits are X's edges moved out by the pointer's half width: 0.5 - 1 and 2.5 + 1. From 0
    // the pointer reaches to 1 and overlaps; from 10 it starts at 9 and does not.
    const bool touching = c.pointerAt.x > -0.5f && c.pointerAt.x < 3.5f;
    for (int step = 0; step < 6; ++step) {
        log.clear();
        e->frame(Time::kFixedDeltaTime);
        EXPECT_EQ(log, touching ? HookCalls{"Pointer.Stay2D(X)"} : HookCalls{}) << "standing still, step " << step;
    }
    c.change(pointer, x);
    // Two steps, so a change has to show in the very next one and still hold in the one after.
    for (int step = 0; step < 2; ++step) {
        log.clear();
        e->frame(Time::kFixedDeltaTime);
        EXPECT_EQ(log, c.expectedAfter) << "step " << step << " after the change";
    }
}

BoxCollider2D& box2DOf(GameObject& o) { return *o.GetComponent<BoxCollider2D>(); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Physics2DSettled,
    ::testing::Values(Settled2DCase{"moved apart",
                                    {0.0f, 0.0f},
                                    [](GameObject& p, GameObject&) {
                                        p.transform().setPosition({10.0f, 0.0f, 0.0f});
                                    },
                                    {}},
                      Settled2DCase{"moved together",
                                    {10.0f, 0.0f},
                                    [](GameObject& p, GameObject&) {
                                        p.transform().setPosition({0.0f, 0.0f, 0.0f});
                                    },
                                    {"Pointer.Stay2D(X)"}},
                      Settled2DCase{"shrunk out of reach",
                                    {0.0f, 0.0f},
                                    [](GameObject& p, GameObject&) {
                                        // The pointer now covers -0.25 to 0.25, which ends 0.25
                                        // short of X's edge at 0.5.
                                        box2DOf(p).size = {0.5f, 0.5f};
                                    },
                                    {}},
                      Settled2DCase{
                          "no longer a trigger", {0.0f, 0.0f}, [](GameObject& p, GameObject&) { box2DOf(p).isTrigger = false; }, {}},
                      Settled2DCase{"the other left and came back at once",
                                    {0.0f, 0.0f},
                                    [](GameObject&, GameObject& o) {
                                        // Both calls fall between two steps, so no step runs
                                        // without X, and the contact must be there again in the
                                        // first step after.
                                        box2DOf(o).setEnabled(false);
                                        box2DOf(o).setEnabled(true);
                                    },
                                    {"Pointer.Stay2D(X)"}},
                      Settled2DCase{"the other joined the pointer's body",
                                    {0.0f, 0.0f},
                                    [](GameObject& p, GameObject& o) {
                                        // X becomes part of the pointer's own body, and colliders
                                        // of one body do not meet, though the boxes still overlap.
                                        p.AddComponent<Rigidbody2D>();
                                        o.setParent(&p);
                                    },
                                    {}}),
    test::ByCaseName());

}  // namespace
}  // namespace mr
