// The small scene behaviours: a prop turning on real time, the install button's endless pulse,
// the smoothed frame-rate text, the marker-to-marker mover, and the test movers on bodies and
// controllers with their input.
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "menus/decor/FPSDisplay.h"
#include "menus/decor/InstallButtonAnimation.h"
#include "menus/decor/RotateObject.h"
#include "menus/testers/CharacterTest.h"
#include "menus/testers/DrawGizmo.h"
#include "menus/testers/LerpTest.h"
#include "menus/testers/PlayerMovement.h"
#include "menus/testers/movement.h"
#include "tests/menus/MenuRig.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace mr::menus {
namespace {

using test::MenuRig;

// Checks small scene components by letting engine frames run and reading back transforms,
// velocities, text and gizmos. The fixture tests build their objects in an empty scene, set public
// fields or input, let frames pass where the behaviour needs them, and compare the result with
// known values. Input and time scale belong to the engine, so a value set in a test stays in force
// until that test changes it. The frame-rate test builds its own rig because it replaces the frame
// clock.
struct Behaviours : ::testing::Test {
    MenuRig rig{{{"Empty", R"({"objects": []})"}}};
    GameObject& make(const std::string& name) { return rig.engine().createObject(name); }
    Input& input() { return *rig.engine().findModule<Input>(); }
};

TEST_F(Behaviours, APropTurnsOnRealTimeAndStandsStillAtSpeedZero) {
    // Speed is left at its default here, so the last check shows that the default does not turn
    // the prop even with y at 90.
    auto& still = *make("Still").AddComponent<RotateObject>();
    still.y = 90.0f;
    auto& turning = *make("Turning").AddComponent<RotateObject>();
    turning.y = 90.0f;
    turning.speed = 1.0f;
    // Scaled time stops, so any turn has to come from real time: 90 degrees per second at speed 1
    // over 0.5 seconds gives 45.
    rig.engine().time().setTimeScale(0.0f);
    rig.advance(0.5);
    EXPECT_NEAR(turning.transform().localEulerAngles().y, 45.0f, 0.01f) << "turns while the game stands still";
    EXPECT_NEAR(still.transform().localEulerAngles().y, 0.0f, 1e-4f);
}

TEST_F(Behaviours, TheInstallButtonPulsesBetweenAboutNinetyAndOneHundredAndOnePercent) {
    auto& pulse = *make("Install").AddComponent<InstallButtonAnimation>();
    std::vector<int> turns;  // frames at which the direction changed
    bool growing = pulse.tempFlag;
    float smallest = 1.0f, largest = 0.0f;
    for (int frame = 1; frame <= 72; ++frame) {
        rig.step();
        // The flag is compared with its value after the previous frame, so the recorded number is
        // the frame in which the flip happened.
        if (pulse.tempFlag != growing) turns.push_back(frame);
        growing = pulse.tempFlag;
        smallest = std::min(smallest, pulse.scale);
        largest = std::max(largest, pulse.scale);
        ASSERT_FLOAT_EQ(pulse.transform().localScale().z, 0.0f);
        ASSERT_FLOAT_EQ(pulse.transform().localScale().x, pulse.scale);
    }
    // The scale moves 0.01 a frame. From 1.00 it needs 11 frames to reach 0.89, and from then on
    // each leg between 0.89 and 1.01 takes 12, which is why only the first turn comes early.
    EXPECT_EQ(turns, (std::vector<int>{11, 23, 35, 47, 59, 71})) << "a full cycle every 24 frames";
    EXPECT_NEAR(smallest, 0.89f, 1e-4f);
    EXPECT_NEAR(largest, 1.01f, 1e-4f);
}

TEST_F(Behaviours, TheInstallButtonStartsOverFromFullSizeAfterBeingDisabled) {
    for (bool growing : {false, true}) {
        SCOPED_TRACE(growing);
        auto& pulse = *make("Install").AddComponent<InstallButtonAnimation>();
        // Five frames leave the button shrinking at 0.95. Fourteen take it past the turn at frame
        // 11 and leave it growing at 0.92.
        rig.step(growing ? 14 : 5);
        ASSERT_EQ(pulse.tempFlag, growing);
        pulse.setEnabled(false);
        pulse.setEnabled(true);
        rig.step();
        // Enabling again puts the scale back to 1.0 but keeps the direction, so the first frame
        // gives 1.01 for a grower and 0.99 for a shrinker.
        EXPECT_NEAR(pulse.scale, growing ? 1.01f : 0.99f, 1e-5f);
        rig.step();
        EXPECT_NEAR(pulse.scale, growing ? 1.0f : 0.98f, 1e-5f) << "a grower turns right after its first frame";
        rig.engine().Destroy(pulse.gameObject());
        rig.step();
    }
}

TEST(FrameRateText, SettlesOnTheSteadyRateAndStartsFarAboveIt) {
    MenuRig rig{{{"Empty", R"({"objects": []})"}}};
    // A fixed frame of 1/30 second makes the text exactly predictable.
    rig.engine().setFrameClock(std::make_unique<FixedFrameClock>(1.0 / 30.0));
    GameObject& o = rig.engine().createObject("FPS");
    auto* text = o.AddComponent<Text>();
    auto* fps = o.AddComponent<FPSDisplay>();
    fps->fpsText.reset(text);
    rig.step();
    // One frame moves the average from 0 to 0.1 * 1/30 = 1/300 second, which reads as 300.
    EXPECT_EQ(text->text, "FPS: 300") << "the average starts at 0: a tenth of the frame time";
    // Each frame keeps nine tenths of the remaining error, so after 200 more nothing visible is
    // left of the false start.
    rig.step(200);
    EXPECT_EQ(text->text, "FPS: 30");
    EXPECT_EQ(FPSDisplay::format(0.0f), "") << "no rate without a frame time";
    EXPECT_EQ(FPSDisplay::format(1.0f / 59.6f), "FPS: 60") << "to the nearest whole number";
}

TEST_F(Behaviours, TheMarkerMoverArrivesAfterDistanceOverSpeedAndStays) {
    GameObject& from = make("From");
    GameObject& to = make("To");
    to.transform().setPosition({0.0f, 0.0f, 10.0f});
    auto& lerp = *make("Mover").AddComponent<LerpTest>();
    lerp.startMarker.reset(&from);
    lerp.endMarker.reset(&to);
    lerp.speed = 2.0f;
    // The first frame starts the journey and measures its length, so the markers and speed must be
    // set before it.
    rig.step();
    EXPECT_FLOAT_EQ(lerp.journeyLength, 10.0f);
    // Ten units at speed 2 take 5 seconds, so 2.5 seconds is halfway. The tolerance of 0.1 covers
    // a frame or so of travel.
    rig.advance(2.5);
    EXPECT_NEAR(lerp.transform().position().z, 5.0f, 0.1f);
    // This brings the total to 5.1 seconds, just past arrival, where the position must stop at the
    // end marker and not run on.
    rig.advance(2.6);
    EXPECT_FLOAT_EQ(lerp.transform().position().z, 10.0f);
    rig.advance(3.0);
    EXPECT_FLOAT_EQ(lerp.transform().position().z, 10.0f);

    // Both markers now sit at the origin, so the journey length is 0 and an unguarded fraction of
    // it would be NaN.
    to.transform().setPosition({0.0f, 0.0f, 0.0f});
    auto& same = *make("Same").AddComponent<LerpTest>();
    same.startMarker.reset(&from);
    same.endMarker.reset(&to);
    rig.step(2);
    const glm::vec3 p = same.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << "coinciding markers: no division by zero";
}

TEST_F(Behaviours, TheDepthMoverFollowsTheVerticalAxisCancelsSidewaysMotionAndKeepsFalling) {
    GameObject& o = make("Mover");
    auto* body = o.AddComponent<Rigidbody>();
    // Without gravity, the only thing that can alter the falling speed of -4 is the mover itself.
    body->useGravity = false;
    auto* mover = o.AddComponent<movement>();
    rig.step();
    body->setVelocity({3.0f, -4.0f, 7.0f});
    rig.step();
    // With the axis at rest both x and z are overwritten with 0, while y passes through untouched.
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f, -4.0f, 0.0f));
    input().setAxis("Vertical", -1.0f);
    rig.step();
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f, -4.0f, -mover->moveSpeed));
}

TEST_F(Behaviours, TheControllerMoverGoesForwardOnlyWhenBothFlagsAreSetAndJumpsFromTheGround) {
    GameObject& ground = make("Ground");
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0.
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>()->size = {200.0f, 1.0f, 200.0f};
    GameObject& o = make("Tester");
    o.transform().setPosition({0.0f, 1.05f, 0.0f});
    o.AddComponent<CharacterController>();
    auto* tester = o.AddComponent<CharacterTest>();
    tester->forward = true;
    tester->upward = true;
    rig.step(10);
    const float dt = rig.engine().time().deltaTime();
    EXPECT_FLOAT_EQ(tester->direction().z, 5.0f);
    EXPECT_FLOAT_EQ(tester->direction().x, 0.0f);
    // The direction is rebuilt each frame while a flag is set, so it holds a single frame of
    // gravity however many frames have passed.
    EXPECT_NEAR(tester->direction().y, -9.81f * dt, 1e-4f) << "nothing upward beyond gravity";
    EXPECT_GT(o.transform().position().z, 0.5f);
    EXPECT_NEAR(o.transform().position().y, 1.0f, 0.1f) << "stands on the ground";

    // With a flag set the direction is reset every frame, so the jump is tried with both off.
    tester->forward = false;
    tester->upward = false;
    // The button is held for exactly one frame, which must be enough to start the jump.
    input().pressButton("Jump");
    rig.step();
    input().releaseButton("Jump");
    // This is the take-off speed for a rise of 5 units, from v * v = 2 * g * h: about 9.9 units
    // per second.
    EXPECT_NEAR(tester->direction().y, std::sqrt(2.0f * 5.0f * 9.81f), 1e-3f);
    rig.step(10);
    EXPECT_GT(o.transform().position().y, 1.5f);
}

TEST_F(Behaviours, TheWalkerTogglesRunningWithLeftShiftAndIsFasterDiagonally) {
    // Walks a fresh object for one second and returns the distance covered. The axes go back to
    // zero at the end so that the next walker starts from rest.
    auto walk = [&](float h, float v, bool tapShift) {
        GameObject& o = make("Walker");
        auto* body = o.AddComponent<Rigidbody>();
        body->useGravity = false;
        auto* walker = o.AddComponent<PlayerMovement>();
        rig.step();
        // Shift is released before the walk begins, so any running during it comes from the toggle
        // and not from a held key.
        if (tapShift) {
            input().pressKey("LeftShift");
            rig.step();
            input().releaseKey("LeftShift");
        }
        input().setAxis("Horizontal", h);
        input().setAxis("Vertical", v);
        const glm::vec3 start = o.transform().position();
        rig.advance(1.0);
        input().setAxis("Horizontal", 0.0f);
        input().setAxis("Vertical", 0.0f);
        const float moved = glm::distance(o.transform().position(), start);
        EXPECT_EQ(walker->isRunning, tapShift) << "a toggle, not a hold";
        rig.engine().Destroy(o);
        rig.step();
        return moved;
    };
    const float walking = walk(1.0f, 0.0f, false);
    // A real distance here also keeps the two ratios below from dividing by something close to
    // zero.
    EXPECT_GT(walking, 2.0f);
    EXPECT_NEAR(walk(0.0f, 1.0f, true) / walking, 2.0f, 0.05f) << "runSpeedMultiplier";
    // Full input on both axes gives a vector of length sqrt(2), about 1.41 times the speed along
    // one axis.
    EXPECT_NEAR(walk(1.0f, 1.0f, false) / walking, std::sqrt(2.0f), 0.05f) << "the axes are not normalised";
}

TEST_F(Behaviours, TheMarkerSphereSitsOnItsObject) {
    GameObject& o = make("Marker");
    o.transform().setPosition({1.0f, 2.0f, 3.0f});
    auto* gizmo = o.AddComponent<DrawGizmo>();
    GizmoList list;
    // The list is filled by a direct call, so no frame has to run first.
    gizmo->drawGizmos(list);
    ASSERT_EQ(list.spheres.size(), 1u);
    EXPECT_EQ(list.spheres[0].center, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(list.spheres[0].radius, 0.1f);
}

}  // namespace
}  // namespace mr::menus
