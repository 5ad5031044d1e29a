// Vehicle forms: speed tweens that run side by side and never replace one another, the downward
// push of a speed-up, the pose a form keeps across switches, the time scale, and the sound.
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/constant.h"
#include "game/forms/PlayerStates.h"
#include "game/player/CharacterMovement.h"
#include "game/player/PlayerController.h"
#include "tests/game/MiniGame.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace mr::game {
namespace {

using test::MiniGame;

// A mini game whose opening tweens have ended, with the body held still in the air.
struct Forms : ::testing::Test {
    // 1.5 s outlasts the longest default changeTime of 1 s, so no opening tween writes a speed
    // into a test. At y = 5, with gravity off, the body neither falls nor touches the ground.
    Forms() {
        g.advance(1.5);
        g.character().transform().setPosition({0.0f, 5.0f, 0.0f});
        g.step();
    }
    MiniGame g{[] {
        test::MiniGameOptions o;
        o.useGravity = false;
        return o;
    }()};
};

TEST_F(Forms, AFormEnabledAtRestEasesOutToItsStartSpeed) {
    g.movement().moveSpeed = 0.0f;
    g.controller().SetCurrent_Player(0);  // start 100 over 1 s
    g.advance(0.5);
    // Quadratic ease-out: 1 - (1 - 0.5)^2 = 0.75 of the way from 0 to 100.
    EXPECT_NEAR(g.speed(), 75.0f, 1.0f) << "ease-out: three quarters of the way at half time";
    g.advance(0.5);
    EXPECT_FLOAT_EQ(g.speed(), 100.0f);
    g.advance(0.5);
    EXPECT_FLOAT_EQ(g.speed(), 100.0f);
}

TEST_F(Forms, OverlappingSpeedTweensLeaveTheTargetOfTheOneEndingLast) {
    struct Case {
        float changeTime;
        float decreasDuration;
        float expected;  // 600 max, 100 min
    };
    // In the first case the slow-down ends at 0.5 s on 100, while the speed-up goes on to 2 s and
    // leaves 600. The second swaps the durations, so 100 stays. Each round runs 2.75 s, past the
    // longer tween, so nothing carries over into the next.
    for (const Case& c : {Case{2.0f, 0.5f, 600.0f}, Case{0.5f, 2.0f, 100.0f}}) {
        SCOPED_TRACE(c.changeTime);
        PlayerStates& car = g.form(0, 1);
        car.changeTime = c.changeTime;
        car.decreasDuration = c.decreasDuration;
        g.movement().moveSpeed = 300.0f;
        car.Speed_Increaase();
        car.Speed_Decreaase();
        g.advance(0.25);
        const float early = g.speed();
        EXPECT_LT(early, 300.0f) << "the newer slow-down writes last while both run";
        g.advance(2.5);
        EXPECT_FLOAT_EQ(g.speed(), c.expected);
    }
}

// Both start tweens write the same moveSpeed. The man's ends at 0.5 s on 100, the car's at 2 s on
// 150, though the car was left right away, so 150 is what remains after 3 s.
TEST_F(Forms, TheTweenOfAFormLeftBehindKeepsWritingUntilItEnds) {
    PlayerStates& car = g.form(0, 1);
    car.changeTime = 2.0f;  // start 150
    g.form(0, 0).changeTime = 0.5f;  // man: start 100
    g.movement().moveSpeed = 0.0f;
    g.controller().SetCurrent_Player(1);
    g.controller().SetCurrent_Player(0);
    EXPECT_EQ(g.activeFormNumber(), 0);
    g.advance(3.0);
    EXPECT_FLOAT_EQ(g.speed(), 150.0f) << "the car's start tween ended last";
}

TEST_F(Forms, ASpeedUpPushesTheBodyDownOnce) {
    Rigidbody& body = *g.character().GetComponent<Rigidbody>();
    body.setVelocity({0.0f, 0.0f, 0.0f});
    g.form(0, 1).Speed_Increaase();  // 200 down on a 20 kg body for one 0.02 s step
    g.advance(0.1);
    // 200 / 20 * 0.02 = 0.2. The 0.1 s advanced holds about five such steps, so a push repeated in
    // each would give about -1.
    EXPECT_NEAR(body.velocity().y, -0.2f, 1e-4f);
}

TEST_F(Forms, AFormPutsItsModelBackToThePoseRecordedWhenItWasEnabled) {
    PlayerStates& boat = g.form(0, 2);
    GameObject& model = boat.gameObject();
    model.transform().setLocalPosition({0.0f, 0.25f, 0.0f});
    model.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    g.controller().SetCurrent_Player(2);  // enabling records this pose
    EXPECT_EQ(boat.defualtPosition, glm::vec3(0.0f, 0.25f, 0.0f));
    // Only the BOAT entry applies to this form; the car's 30 degrees about z must not reach it.
    g.controller().Rotation_Set_New({{{0.0f, 0.0f, 30.0f}, AvailableState::CAR}, {{10.0f, 0.0f, 0.0f}, AvailableState::BOAT}});
    EXPECT_NEAR(model.transform().eulerAngles().x, 10.0f, 1e-3f) << "the first entry of the form's kind";
    model.transform().setLocalPosition({1.0f, 1.0f, 1.0f});
    g.controller().SetCurrent_Player(2);  // the same form again: restored, then recorded again
    EXPECT_EQ(model.transform().localPosition(), glm::vec3(0.0f, 0.25f, 0.0f));
    // Disturbs the rotation this time, so switching away must bring back y = 90 and leave neither
    // the 10 nor this 45 in x.
    model.transform().setLocalEulerAngles({45.0f, 0.0f, 0.0f});
    g.controller().SetCurrent_Player(1);
    EXPECT_FALSE(model.activeSelf());
    EXPECT_EQ(model.transform().localPosition(), glm::vec3(0.0f, 0.25f, 0.0f));
    EXPECT_NEAR(model.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(model.transform().localEulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(Forms, DefaultRotationTurnsEveryFormTheShortWayInAFifthOfASecond) {
    for (auto& f : g.controller().totalPlayer) {
        // -170 is the same heading as 190, so the short way from 170 is 20 degrees, against 340
        // through 0.
        f->vehicleDefaultRotation = {0.0f, -170.0f, 0.0f};
        f->transform().setLocalEulerAngles({0.0f, 170.0f, 0.0f});
    }
    g.controller().Rotation_Set_Default();
    g.advance(0.1);
    const float halfway = g.form(0, 3).transform().localEulerAngles().y;
    EXPECT_GT(halfway, 170.0f) << "through 180, not back through 0";
    EXPECT_LT(halfway, 190.0f);
    g.advance(0.15);
    for (auto& f : g.controller().totalPlayer) {
        const glm::quat q = f->transform().localRotation();
        const glm::quat want = quatFromEulerDegrees({0.0f, -170.0f, 0.0f});
        // q and -q are the same rotation, so the absolute value of the dot product is compared
        // with 1.
        EXPECT_NEAR(std::abs(glm::dot(q, want)), 1.0f, 1e-5f) << f->gameObject().name();
    }
}

TEST_F(Forms, TweensStandStillWhileTheTimeScaleIsZero) {
    g.movement().moveSpeed = 0.0f;
    g.controller().SetCurrent_Player(0);
    g.form(0, 0).vehicleDefaultRotation = {0.0f, 90.0f, 0.0f};
    g.form(0, 0).Set_DefaultRotation();
    g.advance(0.1);
    const float speed = g.speed();
    const glm::quat pose = g.form(0, 0).transform().localRotation();
    g.engine().time().setTimeScale(0.0f);
    // Longer than the 1 s speed tween and the 0.2 s turn together, so either would have finished
    // had it kept running.
    g.advance(2.0);
    EXPECT_EQ(g.speed(), speed);
    EXPECT_EQ(g.form(0, 0).transform().localRotation(), pose);
    g.engine().time().setTimeScale(1.0f);
    // About 0.9 s of the speed tween is left, so it ends within this second.
    g.advance(1.0);
    EXPECT_FLOAT_EQ(g.speed(), 100.0f);
}

TEST_F(Forms, TheSoundPlaysOnlyDuringARaceAndMissingReferencesAreSkipped) {
    PlayerStates& car = g.form(0, 1);
    auto* source = car.gameObject().AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>(AudioClip::tone("engine", 220.0f, 1.0f));
    car.sorce.reset(source);
    car.playsound();
    g.step();
    EXPECT_FALSE(source->isPlaying());
    // Set by hand in place of starting a race; the next MiniGame's constructor restores it.
    constant::isGame_Start = true;
    car.playsound();
    g.step();
    EXPECT_TRUE(source->isPlaying());

    PlayerStates& boat = g.form(0, 2);
    boat.cm.reset();
    boat.rb.reset();
    const float speed = g.speed();
    boat.Speed_Increaase();
    boat.Speed_Decreaase();
    boat.Totally_Stop();
    boat.playsound();
    g.advance(1.0);
    // g.speed() reads the character's movement, which the boat no longer refers to, and 1 s covers
    // both of the boat's tween durations.
    EXPECT_EQ(g.speed(), speed);
}

}  // namespace
}  // namespace mr::game
