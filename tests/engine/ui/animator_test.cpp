// The built-in back-and-forth animation: its course over a period, freezing by StopPlayback or by
// disabling, and which clock it follows.
#include "engine/core/Engine.h"
#include "tests/support/Spy.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiAnimationModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace mr {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        GameObject& pointer = e_.createObject("Pointer");
        pointer.transform().setLocalPosition({10, 5, 0});
        animator_ = pointer.AddComponent<Animator>();
        animator_->clip = Animator::Clip::PingPongPosition;
        animator_->amplitude = {100, 0, 0};
        animator_->period = 1.0f;
    }
    float x() const { return animator_->transform().localPosition().x; }

    std::unique_ptr<Engine> owner_ = test::makeQuietEngine();
    Engine& e_ = *owner_;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, SweepsOutAndBackAndFreezesWhenStoppedOrDisabled) {
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        e_.frame(0.25);
        xs.push_back(x());
    }
    EXPECT_EQ(xs, (std::vector<float>{110, 10, -90, 10, 110}));
    EXPECT_FLOAT_EQ(animator_->transform().localPosition().y, 5.0f);

    e_.frame(0.125);
    EXPECT_FLOAT_EQ(x(), 60.0f);
    animator_->setEnabled(false);
    e_.frame(0.25);
    EXPECT_FLOAT_EQ(x(), 60.0f);
    animator_->setEnabled(true);
    e_.frame(0.125);
    EXPECT_FLOAT_EQ(x(), 10.0f);  // goes on from where it was

    animator_->StopPlayback();
    e_.frame(0.25);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    animator_->setEnabled(false);
    animator_->setEnabled(true);  // enabling again does not restart a stopped animator
    e_.frame(0.25);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    animator_->Play();
    e_.frame(0.25);
    EXPECT_FLOAT_EQ(x(), -90.0f);
}

TEST_F(AnimatorTest, ScaledAnimatorsStandStillAtTimeScaleZeroUnscaledOnesDoNot) {
    e_.time().setTimeScale(0.0f);
    e_.frame(0.25);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    animator_->unscaled = true;
    e_.frame(0.25);
    EXPECT_FLOAT_EQ(x(), 110.0f);
}

TEST_F(AnimatorTest, DestroyedAnimatorsLeaveTheModule) {
    auto& module = *e_.findModule<UiAnimationModule>();
    e_.frame(0.25);
    EXPECT_EQ(module.trackedCount(), 1u);
    e_.Destroy(animator_->gameObject());
    e_.frame(0.25);
    e_.frame(0.25);
    EXPECT_EQ(module.trackedCount(), 0u);
}

}  // namespace
}  // namespace mr
