// The character's forward drive (only during a race, proportional to the physics step, leaving
// sideways and vertical motion to the physics) and the follow camera's easing.
#include "engine/physics/Rigidbody.h"
#include "game/GameComponents.h"
#include "game/constant.h"
#include "game/level/GamePlay.h"
#include "game/player/CameraFollow.h"
#include "game/player/CharacterMovement.h"
#include "tests/game/MiniGame.h"

#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>

namespace mr::game {
namespace {

using test::MiniGame;

// The character floats at height 10 with its opening tweens over and its speed pinned.
struct Motion : ::testing::Test {
    // The lambda builds the options in the initialiser list because the game is a member and takes
    // them when it is constructed.
    explicit Motion(bool gravity = false) : g([gravity] {
        test::MiniGameOptions o;
        o.useGravity = gravity;
        return o;
    }()) {
        // The wait comes before the position is set, since an opening tween still running could
        // carry the character off again.
        g.advance(1.5);
        g.character().transform().setPosition({0.0f, 10.0f, 0.0f});
        // The sideways 0.5 is a marker that a later check reads back, to show that the drive
        // writes only the forward part.
        body().setVelocity({0.5f, 0.0f, 0.0f});
        g.step();
    }
    Rigidbody& body() { return *g.character().GetComponent<Rigidbody>(); }
    MiniGame g;
};

// TEST_F constructs its fixture without arguments, so turning gravity on takes a class of its own.
struct FallingMotion : Motion {
    FallingMotion() : Motion(true) {}
};

TEST_F(Motion, TheBodyIsDrivenOnlyWhileARaceRuns) {
    g.movement().moveSpeed = 250.0f;
    // Half a second passes with a speed set but no race started, so any forward velocity here
    // would come from a drive running too early.
    g.advance(0.5);
    EXPECT_EQ(body().velocity().z, 0.0f) << "a start form raises the speed before the race, but nothing drives";
    g.gameplay().startbtnPressed();
    // With a physics step of 0.02 the three speeds give 5, 12 and 0. Ending on zero shows that the
    // forward velocity is replaced and not added to, or it would stay at 12.
    for (float speed : {250.0f, 600.0f, 0.0f}) {
        g.movement().moveSpeed = speed;
        g.advance(0.1);
        EXPECT_FLOAT_EQ(body().velocity().z, 0.02f * speed) << speed;
        EXPECT_FLOAT_EQ(body().velocity().x, 0.5f) << "sideways velocity is left to the physics";
    }
    g.gameplay().winGame();
    // The loop left moveSpeed at 0, so a drive that still ran would pull this 1 down to 0.
    body().setVelocity({0.0f, 0.0f, 1.0f});
    g.advance(0.1);
    EXPECT_FLOAT_EQ(body().velocity().z, 1.0f) << "a win stops the drive";
}

TEST_F(FallingMotion, AStoppedCharacterStillFalls) {
    g.gameplay().startbtnPressed();
    g.movement().moveSpeed = 0.0f;
    const float before = body().velocity().y;
    // A free fall at about 9.8 m/s² gains nearly 2 m/s in 0.2 s. The limit of 1.5 leaves room for
    // a physics step more or less, yet fails if the drive resets the vertical velocity.
    g.advance(0.2);
    EXPECT_EQ(body().velocity().z, 0.0f);
    EXPECT_LT(body().velocity().y, before - 1.5f);
}

// A target and a camera in a bare scene.
struct Camera : ::testing::Test {
    Camera() : engine(EngineOptions{false}), runner(engine) {
        registerGameComponents(engine);
        // This function runs when the scene loads and fills the fixture's three pointers, which
        // are null until loadSceneNow has returned.
        engine.scenes().setBuildList({{"Cam", [this](Engine& e) {
                                           target = &e.createObject("Target");
                                           cameraObject = &e.createObject("Camera");
                                           follow = cameraObject->AddComponent<CameraFollow>();
                                           follow->target.reset(target);
                                           return true;
                                       }}});
        engine.loadSceneNow(0);
        // The camera starts well away from the wanted pose, so that both a jump and a partial step
        // can be measured.
        cameraObject->transform().setPosition({10.0f, 10.0f, 10.0f});
    }
    glm::vec3 cameraForward() const { return cameraObject->transform().forward(); }
    // The engine is declared before the runner because members are constructed in this order and
    // the runner is built from the engine.
    Engine engine;
    HeadlessRunner runner;
    // These point to objects made through the engine, and the fixture never deletes them.
    GameObject* target = nullptr;
    GameObject* cameraObject = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(Camera, AFastCameraJumpsBehindAndAboveTheTargetLookingAtIt) {
    follow->damping = 60.0f;  // damping * frame time = 1
    follow->rotationDamping = 60.0f;
    runner.step();
    const glm::vec3 p = cameraObject->transform().position();
    // The target stands at the origin facing +z, so 5 behind it and 2 above it is (0, 2, -5).
    EXPECT_NEAR(glm::distance(p, glm::vec3(0.0f, 2.0f, -5.0f)), 0.0f, 1e-4f);
    // Two unit vectors have a dot product of 1 only when they point the same way. From (0, 2, -5)
    // the way to the origin is (0, -2, 5).
    EXPECT_NEAR(glm::dot(cameraForward(), glm::normalize(glm::vec3(0.0f, -2.0f, 5.0f))), 1.0f, 1e-5f);

    target->transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
    target->transform().setPosition({3.0f, 1.0f, 0.0f});
    runner.step();
    // Behind a target facing +x means a smaller x: 3 - 5 = -2, and the height is 1 + 2 = 3.
    EXPECT_NEAR(glm::distance(cameraObject->transform().position(), glm::vec3(-2.0f, 3.0f, 0.0f)), 0.0f, 1e-4f);
}

TEST_F(Camera, ASlowCameraEasesAFractionOfTheWayEachFrame) {
    const glm::vec3 start = cameraObject->transform().position();
    const glm::vec3 wanted{0.0f, 2.0f, -5.0f};
    runner.step();
    // The default damping of 5 over a frame of 1/60 s covers a twelfth of the way, so x goes from
    // 10 to about 9.17 and z from 10 to 8.75.
    const float t = 5.0f / 60.0f;
    EXPECT_NEAR(glm::distance(cameraObject->transform().position(), start + (wanted - start) * t), 0.0f, 1e-4f);
    // Each frame leaves 11/12 of the distance, so after 600 more nothing measurable remains of the
    // first 19.7 m.
    runner.step(600);
    EXPECT_NEAR(glm::distance(cameraObject->transform().position(), wanted), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(cameraForward(), glm::normalize(glm::vec3(0.0f, -2.0f, 5.0f))), 1.0f, 1e-5f)
        << "the view turns toward the target from the wanted position";
}

TEST_F(Camera, AFastCameraFollowsWhateverChangedSinceTheFrameBefore) {
    follow->damping = 60.0f;  // damping * frame time = 1: each frame lands on the wanted pose
    follow->rotationDamping = 60.0f;
    // The second target hangs under a parent so that a later case can move it without touching its
    // own transform.
    GameObject& holder = engine.createObject("Holder");
    GameObject& other = engine.createObject("Other", &holder);
    other.transform().setPosition({0.0f, 0.0f, 20.0f});
    struct Case {
        const char* what;
        std::function<void()> change;
        glm::vec3 position;  // where the camera stands after the frame
        glm::vec3 looksAt;   // a point straight ahead of it
    };
    // Each case starts from where the one before left the objects and the fields.
    const Case cases[] = {
        {"nothing yet", [] {}, {0.0f, 2.0f, -5.0f}, {0.0f, 0.0f, 0.0f}},
        {"the target teleported and turned",
         [&] {
             target->transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
             target->transform().setPosition({3.0f, 1.0f, 0.0f});
         },
         {-2.0f, 3.0f, 0.0f},
         {3.0f, 1.0f, 0.0f}},
        {"a longer distance", [&] { follow->distance = 8.0f; }, {-5.0f, 3.0f, 0.0f}, {3.0f, 1.0f, 0.0f}},
        {"a greater height", [&] { follow->height = 4.0f; }, {-5.0f, 5.0f, 0.0f}, {3.0f, 1.0f, 0.0f}},
        {"looking ahead", [&] { follow->lookAhead = 8.0f; }, {-5.0f, 5.0f, 0.0f}, {11.0f, 1.0f, 0.0f}},
        {"another target", [&] { follow->target.reset(&other); }, {0.0f, 4.0f, 12.0f}, {0.0f, 0.0f, 28.0f}},
        {"the target's parent moved",
         [&] {
             // Only the parent is written, yet the target goes from z 20 to z 30. With distance 8
             // and look-ahead 8 the camera must stand at 22 and look at 38.
             holder.transform().setPosition({0.0f, 0.0f, 10.0f});
         },
         {0.0f, 4.0f, 22.0f},
         {0.0f, 0.0f, 38.0f}},
        {"the target destroyed and one made in its place",
         [&] {
             // The frame run here lets the destruction take effect before the new object is made.
             // No later case may use `other` after this.
             engine.Destroy(other);
             runner.step();
             GameObject& made = engine.createObject("Made");
             made.transform().setPosition({0.0f, 0.0f, 50.0f});
             follow->target.reset(&made);
         },
         {0.0f, 4.0f, 42.0f},
         {0.0f, 0.0f, 58.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // One frame per change is enough at this damping, so a change noticed a frame late fails
        // the case.
        runner.step();
        const glm::vec3 p = cameraObject->transform().position();
        EXPECT_NEAR(glm::distance(p, c.position), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(cameraForward(), glm::normalize(c.looksAt - p)), 1.0f, 1e-5f);
    }
}

// The view is worked out again only when the way it looks changes: a target that runs on along
// its heading keeps it, and the slightest turn or climb gives a new one.
TEST_F(Camera, TheViewFollowsTheSlightestTurnOrClimbOfTheTarget) {
    follow->damping = 60.0f;  // damping * frame time = 1: each frame lands on the wanted pose
    follow->rotationDamping = 60.0f;
    follow->lookAhead = 3.0f;
    // The cases capture this reference and move the target through it, so each reads the pose the
    // previous one left.
    Transform& t = target->transform();
    t.setPosition({1.0f, 0.5f, 40.0f});
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each case starts from where the one before left the target.
    const Case cases[] = {
        {"where it starts", [] {}},
        {"on along its heading", [&] { t.setPosition(t.position() + t.forward() * 0.25f); }},
        {"on again", [&] { t.setPosition(t.position() + t.forward() * 0.25f); }},
        {"turned a twentieth of a degree",
         [&] {
             // Such a turn changes a quaternion component by about 0.0004, far above the 1e-6
             // allowed below, so a view kept from before would be caught.
             t.setEulerAngles({0.0f, 0.05f, 0.0f});
         }},
        {"on along the new heading", [&] { t.setPosition(t.position() + t.forward() * 0.25f); }},
        {"a millimetre up", [&] { t.setPosition(t.position() + glm::vec3(0.0f, 0.001f, 0.0f)); }},
        {"pitched a twentieth of a degree",
         [&] {
             // The call sets all three angles, so the turn of 0.05 is repeated to keep the heading
             // while the pitch changes.
             t.setEulerAngles({0.05f, 0.05f, 0.0f});
         }},
        {"turned back",
         [&] {
             t.setEulerAngles({0.0f, 0.0f, 0.0f});
         }},
        {"looking further ahead", [&] { follow->lookAhead = 3.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        runner.step();
        const glm::vec3 at = t.position();
        // The expected view is worked out from the target's present pose with the component's own
        // functions. This catches a stale view but not an error in those functions, which the
        // cases with written-out positions cover.
        const glm::vec3 wanted = follow->wantedPosition(at, t.forward());
        const glm::quat fresh = CameraFollow::lookRotation(wanted, at + t.forward() * follow->lookAhead, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const glm::quat seen = cameraObject->transform().rotation();
        // Comparing by component is stricter than comparing turns: a quaternion and its negative
        // are the same rotation but would not pass.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], fresh[i], 1e-6f) << "component " << i;
    }
}

TEST_F(Camera, NothingMovesWithoutATargetOrWhileTheTimeScaleIsZero) {
    const glm::vec3 start = cameraObject->transform().position();
    const glm::quat turn = cameraObject->transform().rotation();
    engine.time().setTimeScale(0.0f);
    runner.step(10);
    // Equality is exact here, because even a tiny easing step would count as movement.
    EXPECT_EQ(cameraObject->transform().position(), start);
    EXPECT_EQ(cameraObject->transform().rotation(), turn);
    // Time runs again before the target is taken away, so the missing target is the only thing
    // left to hold the camera still.
    engine.time().setTimeScale(1.0f);
    follow->target.reset();
    runner.step(10);
    EXPECT_EQ(cameraObject->transform().position(), start);
}

}  // namespace
}  // namespace mr::game
