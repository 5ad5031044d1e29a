// Rigid bodies (gravity, forces, teleports, kinematic moves, static geometry), the character
// controller, and the allocation-free steady step.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/InstallPhysics.h"
#include "engine/physics/PhysicsAlloc.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mr {
namespace {

// Physics is installed before the caller can create any object, so every test starts with its
// world in place.
std::unique_ptr<Engine> makeEngine() {
    auto e = std::make_unique<Engine>(EngineOptions{false});
    installPhysics(*e);
    return e;
}

// Each frame lasts exactly one fixed step, so n frames are n physics steps. The step is 0.02 s, as
// the gravity cases bear out: 10 steps at 9.81 give 1.962.
void steps(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.frame(Time::kFixedDeltaTime);
}

// A box collider without a Rigidbody, which makes it static. The default slab reaches from y = -1
// to 0, so a resting ball of radius 0.5 has its centre at 0.5.
GameObject& ground(Engine& e, glm::vec3 pos = {0.0f, -0.5f, 0.0f}, glm::vec3 size = {20.0f, 1.0f, 20.0f}) {
    GameObject& g = e.createObject("Ground");
    g.transform().setPosition(pos);
    g.AddComponent<BoxCollider>()->size = size;
    return g;
}

// Returns the body rather than the object, as the tests mostly read velocities. The object's
// transform and other components are reached through it.
Rigidbody& ball(Engine& e, glm::vec3 pos, bool gravity = true) {
    GameObject& b = e.createObject("Ball");
    b.transform().setPosition(pos);
    auto* rb = b.AddComponent<Rigidbody>();
    rb->useGravity = gravity;
    b.AddComponent<SphereCollider>()->radius = 0.5f;
    return *rb;
}

class PhysicsStatic : public ::testing::TestWithParam<bool> {};

// Both variants must put the top face at y = 0, so the same resting height holds for the plain and
// the scaled ground.
TEST_P(PhysicsStatic, StaticGeometryStopsAFallingBody) {
    auto e = makeEngine();
    if (GetParam()) {
        // Half as thick, under a parent that doubles it: the lossy scale shapes the collider.
        GameObject& parent = e->createObject("Scaled");
        parent.transform().setLocalScale({1.0f, 2.0f, 1.0f});
        GameObject& g = e->createObject("Ground", &parent);
        // The parent's scale applies to the offset as well as the size: the centre lands at -0.5 *
        // 2 = -1 and the height becomes 2, so the box spans y = -2 to 0.
        g.transform().setLocalPosition({0.0f, -0.5f, 0.0f});
        g.AddComponent<BoxCollider>()->size = {20.0f, 1.0f, 20.0f};
    } else {
        ground(*e);  // top face at y = 0
    }
    Rigidbody& rb = ball(*e, {0.0f, 3.0f, 0.0f});
    // The control: it shows that the ground, not a lack of gravity, holds the other ball. In 2 s
    // it falls nearly 20 units, well below the limit of -10.
    Rigidbody& free = ball(*e, {5.0f, 3.0f, 30.0f});  // beyond the ground's edge
    steps(*e, 100);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
    EXPECT_LT(free.transform().position().y, -10.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsStatic, ::testing::Bool(),
                         [](const auto& tp) { return tp.param ? "scaled" : "plain"; });

TEST(PhysicsBodies, RaycastNamesTheColliderHitAndSkipsTriggers) {
    auto e = makeEngine();
    GameObject& g = ground(*e);
    GameObject& zone = e->createObject("Zone");
    // Lies right in the path of the first ray, with its top at 2.5. If triggers counted, the ray
    // would stop there and never reach the ground.
    zone.transform().setPosition({0.0f, 2.0f, 0.0f});
    zone.AddComponent<BoxCollider>()->isTrigger = true;
    GameObject& player = e->createObject("Player");
    player.transform().setPosition({4.0f, 1.0f, 0.0f});
    player.AddComponent<Rigidbody>()->useGravity = false;
    // The collider sits on a child of the object that has the body. The hit must name this
    // collider, although the body belongs to the parent.
    GameObject& form = e->createObject("Form", &player);
    auto* formBox = form.AddComponent<BoxCollider>();
    steps(*e, 1);
    auto* world = e->findModule<PhysicsWorld>();
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, hit));
    EXPECT_EQ(hit.collider, g.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // The direction has length 2 on purpose, as it need not be normalised. The box is one unit
    // high around y = 1, so the hit is at 1.5.
    ASSERT_TRUE(world->Raycast({4.0f, 5.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 100.0f, hit));
    EXPECT_EQ(hit.collider, formBox);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    EXPECT_FALSE(world->Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 4.0f, hit)) << "the ground is 5 away";
}

// A body of one collider at its origin collides through that shape; once the collider is offset
// it goes through a compound, and back. Resting heights and ray hits show which shape acts.
TEST(PhysicsBodies, ABodyCollidesThroughItsOneShapeOrThroughAnOffsetOneAsItChanges) {
    auto e = makeEngine();
    ground(*e);
    Rigidbody& rb = ball(*e, {0.0f, 3.0f, 0.0f});
    // Keeps the sphere straight above the origin once it is offset. A body free to turn could tip
    // over, and its resting height would say nothing.
    rb.freezeRotation = true;
    auto* sphere = rb.GetComponent<SphereCollider>();
    auto* world = e->findModule<PhysicsWorld>();
    auto restingHeight = [&] {
        // 150 steps are 3 s. The longest drop, 2.5 units, takes about 0.7 s, which leaves time to
        // settle.
        steps(*e, 150);
        return rb.transform().position().y;
    };
    EXPECT_NEAR(restingHeight(), 0.5f, 0.02f);

    // The sphere still rests with its centre at 0.5, but that centre is now 1 above the origin, so
    // the origin ends at -0.5, below the ground's surface. The ray meets the top of the sphere at
    // y = 1.
    sphere->center = {0.0f, 1.0f, 0.0f};
    EXPECT_NEAR(restingHeight(), -0.5f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);

    sphere->center = glm::vec3(0.0f);
    // The origin is at -0.5 by now. With the offset gone the sphere would sit inside the slab, so
    // the body is lifted clear before it drops again.
    rb.transform().setPosition({0.0f, 3.0f, 0.0f});
    EXPECT_NEAR(restingHeight(), 0.5f, 0.02f);
    ASSERT_TRUE(world->Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
}

// The expected speed is gravity times 0.2 s, the length of ten steps: -20 gives -4.
struct GravityCase {
    std::string name;
    bool useGravity;
    glm::vec3 worldGravity;
    float velocityAfterTenSteps;
};

class PhysicsGravity : public ::testing::TestWithParam<GravityCase> {};

TEST_P(PhysicsGravity, VelocityFollowsTheWorldsGravity) {
    auto e = makeEngine();
    const GravityCase& c = GetParam();
    auto* world = e->findModule<PhysicsWorld>();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    world->setGravity(c.worldGravity);
    Rigidbody& rb = ball(*e, {0.0f, 10.0f, 0.0f}, c.useGravity);
    steps(*e, 10);
    EXPECT_NEAR(rb.velocity().y, c.velocityAfterTenSteps, 1e-4f);
    EXPECT_EQ(rb.velocity().x, 0.0f);
    if (!c.useGravity) {
        // Compared exactly: without gravity the body may not drift at all.
        EXPECT_EQ(rb.transform().position().y, 10.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsGravity,
                         ::testing::Values(GravityCase{"default", true, {0.0f, -9.81f, 0.0f}, -1.962f},
                                           GravityCase{"stronger", true, {0.0f, -20.0f, 0.0f}, -4.0f},
                                           GravityCase{"off", false, {0.0f, -9.81f, 0.0f}, 0.0f}),
                         [](const auto& tp) { return tp.param.name; });

// The figures follow from a push of 10, a mass of 2 and a step of 0.02 s. Force gives 10 / 2 *
// 0.02 = 0.1 and Acceleration ignores the mass, giving 0.2. Impulse gives 10 / 2 = 5 and
// VelocityChange the full 10, both without waiting for a step.
struct ForceCase {
    std::string name;
    ForceMode mode;
    float beforeStep;  // velocity right after the call
    float afterStep;   // after one step
    float afterTwo;    // after a second step without a new call
};

class PhysicsForces : public ::testing::TestWithParam<ForceCase> {};

// Reads the velocity before any step, after one and after two. The last two are equal in every
// row, since a force is used up by the step it acts in and no damping slows the ball.
TEST_P(PhysicsForces, ForcesActForOneStepImpulsesAtOnce) {
    auto e = makeEngine();
    const ForceCase& c = GetParam();
    Rigidbody& rb = ball(*e, {0.0f, 0.0f, 0.0f}, false);
    rb.mass = 2.0f;
    steps(*e, 1);  // the new mass takes effect
    rb.AddForce({10.0f, 0.0f, 0.0f}, c.mode);
    EXPECT_NEAR(rb.velocity().x, c.beforeStep, 1e-5f);
    steps(*e, 1);
    EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f);
    steps(*e, 1);
    EXPECT_NEAR(rb.velocity().x, c.afterTwo, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsForces,
                         ::testing::Values(ForceCase{"force", ForceMode::Force, 0.0f, 0.1f, 0.1f},
                                           ForceCase{"acceleration", ForceMode::Acceleration, 0.0f, 0.2f, 0.2f},
                                           ForceCase{"impulse", ForceMode::Impulse, 5.0f, 5.0f, 5.0f},
                                           ForceCase{"velocityChange", ForceMode::VelocityChange, 10.0f, 10.0f, 10.0f}),
                         [](const auto& tp) { return tp.param.name; });

// Five steps at speed 1 cover 0.1. After the transform is written, the next step must start from
// the new place and still move on by 0.02, hence 10.02. Had the body kept its own position, the
// step would have carried the object back.
TEST(PhysicsBodies, WritingTheTransformTeleportsTheBodyKeepingItsVelocity) {
    auto e = makeEngine();
    Rigidbody& rb = ball(*e, {0.0f, 0.0f, 0.0f}, false);
    rb.setVelocity({1.0f, 0.0f, 0.0f});
    steps(*e, 5);
    EXPECT_NEAR(rb.transform().position().x, 0.1f, 1e-5f);
    rb.transform().setPosition({10.0f, 2.0f, 0.0f});
    rb.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    steps(*e, 1);
    EXPECT_NEAR(rb.transform().position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb.transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(rb.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
    // The body's own teleport moves both at once.
    rb.setPosition({-4.0f, 0.0f, 0.0f});
    // No step runs between the call and these reads, so both the transform and the body must have
    // changed inside setPosition itself.
    EXPECT_EQ(rb.transform().position(), glm::vec3(-4.0f, 0.0f, 0.0f));
    EXPECT_EQ(rb.position(), glm::vec3(-4.0f, 0.0f, 0.0f));
}

TEST(PhysicsBodies, KinematicMovePositionArrivesInOneStepAndPushesBodies) {
    auto e = makeEngine();
    GameObject& pusher = e->createObject("Pusher");
    auto* kin = pusher.AddComponent<Rigidbody>();
    kin->isKinematic = true;
    pusher.AddComponent<BoxCollider>();
    // The ball's near side is at 0.7 and the pusher's face at 0.5, so the second move of 0.1
    // brings them together and the later ones push.
    Rigidbody& target = ball(*e, {1.2f, 0.0f, 0.0f}, false);
    steps(*e, 1);
    for (int i = 1; i <= 10; ++i) {
        // Only names a target, which the following step reaches. Moving 0.1 in each step of 0.02 s
        // is the speed of 5 checked at the end.
        kin->MovePosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
        steps(*e, 1);
        EXPECT_NEAR(pusher.transform().position().x, 0.1f * static_cast<float>(i), 1e-5f);
    }
    // The kinematic body moved at 5 per second into the ball: the ball now moves away.
    EXPECT_GT(target.velocity().x, 1.0f);
    EXPECT_GT(target.transform().position().x, 1.3f);
    EXPECT_NEAR(kin->velocity().x, 5.0f, 1e-3f) << "a kinematic body reports the speed of its moves";
}

TEST(PhysicsBodies, FrozenRotationIgnoresSpin) {
    auto e = makeEngine();
    ground(*e);
    // Starts 0.05 above its resting height, so it touches the ground within the 20 steps and
    // friction really gets to act on it.
    Rigidbody& rb = ball(*e, {0.0f, 0.55f, 0.0f});
    rb.freezeRotation = true;
    steps(*e, 1);
    rb.setAngularVelocity({0.0f, 0.0f, 5.0f});
    rb.setVelocity({3.0f, 0.0f, 0.0f});  // friction would roll it
    steps(*e, 20);
    EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::angle(rb.transform().rotation()), 0.0f, 1e-4f);
}

// --- character controller -----------------------------------------------------------------------

struct ControllerCase {
    std::string name;
    // A speed in units per second, since the loop multiplies it by the step: 2 moves the character
    // 0.04 a frame.
    glm::vec3 moveEachFrame;  // before gravity
    glm::vec3 expectedEnd;
    bool grounded;
    // Compared as a whole bit mask, so an extra contact side fails the case just as a missing one
    // does.
    std::uint8_t flagsOfLastMove;
};

class PhysicsController : public ::testing::TestWithParam<ControllerCase> {};

// Plays the part of game code: it keeps its own falling speed, makes one Move per frame and then
// steps the world. The controller does not fall by itself in this loop; gravity comes in through
// the vector passed to Move.
TEST_P(PhysicsController, MovesWithCollisions) {
    auto e = makeEngine();
    ground(*e);
    GameObject& wall = e->createObject("Wall");
    wall.transform().setPosition({3.0f, 1.0f, 0.0f});  // face at x = 2.5
    wall.AddComponent<BoxCollider>()->size = {1.0f, 2.0f, 20.0f};
    GameObject& o = e->createObject("Character");
    o.transform().setPosition({0.0f, 3.0f, 0.0f});
    auto* cc = o.AddComponent<CharacterController>();  // radius 0.5, height 2: feet 1 below the origin
    const ControllerCase& c = GetParam();
    EXPECT_FALSE(cc->isGrounded());
    float fall = 0.0f;
    const float dt = Time::kFixedDeltaTime;
    bool groundedEarly = false;
    for (int i = 0; i < 150; ++i) {
        // On the ground the fall restarts at -1 rather than 0, so each move still presses down and
        // can report the ground. In the air the speed grows by about 0.196 a frame.
        fall = cc->isGrounded() ? -1.0f : fall - 9.81f * dt;
        cc->Move((c.moveEachFrame + glm::vec3(0.0f, fall, 0.0f)) * dt);
        // After six moves the character has dropped only about 0.08 of the 2 units to the ground,
        // so being grounded here would be wrong.
        if (i == 5) groundedEarly = cc->isGrounded();
        steps(*e, 1);
    }
    EXPECT_FALSE(groundedEarly) << "still in the air after 6 frames";
    const glm::vec3 p = o.transform().position();
    EXPECT_NEAR(p.x, c.expectedEnd.x, 0.05f);
    EXPECT_NEAR(p.y, c.expectedEnd.y, 0.05f);
    EXPECT_NEAR(p.z, c.expectedEnd.z, 0.05f);
    EXPECT_EQ(cc->isGrounded(), c.grounded);
    EXPECT_EQ(cc->collisionFlags(), c.flagsOfLastMove);
}

// 150 frames last 3 s, so a speed of 2 would cover 6 units. Towards the wall the move ends at x =
// 2, the face at 2.5 less the radius of 0.5, while z runs the full 6. Standing, the origin is 1
// above the ground.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsController,
    ::testing::Values(ControllerCase{"falls and stands", {0, 0, 0}, {0.0f, 1.0f, 0.0f}, true, CollisionBelow},
                      ControllerCase{"walks into the wall and stops", {2, 0, 0}, {2.0f, 1.0f, 0.0f}, true,
                                     CollisionBelow | CollisionSides},
                      ControllerCase{"slides along the wall", {2, 0, 2}, {2.0f, 1.0f, 6.0f}, true,
                                     CollisionBelow | CollisionSides}),
    test::ByCaseName());

TEST(PhysicsBodies, BodiesBumpIntoAControllerAndTriggersSeeIt) {
    auto e = makeEngine();
    GameObject& o = e->createObject("Character");
    auto* cc = o.AddComponent<CharacterController>();
    // In 0.8 s the ball would reach x = 1 if nothing stood in its way. It meets the controller
    // when the centres are 1 apart, and the limit of -0.9 leaves a little room for overlap.
    Rigidbody& rb = ball(*e, {-3.0f, 0.0f, 0.0f}, false);
    rb.setVelocity({5.0f, 0.0f, 0.0f});
    steps(*e, 40);
    EXPECT_LT(rb.transform().position().x, -0.9f);
    EXPECT_EQ(o.transform().position(), glm::vec3(0.0f)) << "never pushed";
    EXPECT_EQ(cc->Move({0.0f, 0.0f, 0.0f}), CollisionNone);

    GameObject& zone = e->createObject("Zone");
    zone.transform().setPosition({0.0f, 0.0f, 5.0f});
    zone.AddComponent<BoxCollider>()->isTrigger = true;
    struct Counter final : Behaviour {
        int enters = 0;
        // The comparison adds 1 or 0, so only entries by the character are counted.
        void OnTriggerEnter(Collider& other) override { enters += other.gameObject().name() == "Character"; }
    };
    auto* counter = zone.AddComponent<Counter>();
    // Takes the character into the middle of the zone in one move. The trigger call is expected
    // from the step that follows.
    cc->Move({0.0f, 0.0f, 5.0f});
    steps(*e, 1);
    EXPECT_EQ(counter->enters, 1);
}

// --- steady steps allocate nothing in Bullet -----------------------------------------------------

std::atomic<long> gBulletAllocs{0};

// Relaxed order is enough: only the total matters, and it is read after the counted frames are
// done.
void* countingAlloc(std::size_t n) {
    gBulletAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}

void countingFree(void* p) { std::free(p); }

// Keeps a resting contact, a moving contact, a trigger overlap and a controller going at once. It
// lets them settle first and counts allocations only after that.
TEST(PhysicsBodies, SteadyStepsMakeNoBulletAllocations) {
    auto e = makeEngine();
    ground(*e, {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
    Rigidbody& resting = ball(*e, {0.0f, 0.6f, 0.0f});
    (void)resting;
    GameObject& zone = e->createObject("Zone");
    zone.transform().setPosition({5.0f, 1.0f, 0.0f});
    auto* box = zone.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4.0f, 2.0f, 40.0f};
    // Moves 0.04 a frame, so 260 frames take it from z = -15 to about -4.6. The zone spans -20 to
    // 20, so the runner neither enters nor leaves while the count runs.
    Rigidbody& runner = ball(*e, {5.0f, 0.6f, -15.0f});
    runner.freezeRotation = true;
    GameObject& o = e->createObject("Character");
    o.transform().setPosition({-5.0f, 1.05f, 0.0f});
    auto* cc = o.AddComponent<CharacterController>();
    auto frame = [&] {
        // Sets the forward speed anew each frame, so friction cannot slow the runner, and keeps
        // the vertical speed so that gravity and the ground still act on it.
        runner.setVelocity({0.0f, runner.velocity().y, 2.0f});  // stays inside the zone
        cc->Move({0.0f, -0.01f, 0.01f});
        steps(*e, 1);
    };
    // Allocations made while contacts and overlaps first form fall in these frames and are not
    // counted.
    for (int i = 0; i < 60; ++i) frame();
    setPhysicsAllocHooks(countingAlloc, countingFree);
    gBulletAllocs = 0;
    for (int i = 0; i < 200; ++i) frame();
    // The hooks come off before the engine is torn down, so the counting functions serve only the
    // measured frames.
    setPhysicsAllocHooks(nullptr, nullptr);
    EXPECT_EQ(gBulletAllocs.load(), 0);
    // The runner is the one body in the zone, which spans x = 3 to 7; the resting ball is at 0 and
    // the character at -5. This shows that the count was taken with a live overlap.
    EXPECT_EQ(e->findModule<PhysicsWorld>()->overlapCount(), 1u);
}

}  // namespace
}  // namespace mr
