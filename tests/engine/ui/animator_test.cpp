// The built-in back-and-forth animation: its course over a period, freezing by StopPlayback or by
// disabling, which clock it follows, and a user-interface pointer whose rect and 2D trigger it
// carries across a bar.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/InstallPhysics.h"
#include "tests/support/Spy.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAnimationModule.h"

#include <gtest/gtest.h>

#include <string>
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

// Notes the objects its 2D trigger touches.
class Contacts final : public Behaviour {
public:
    std::vector<std::string> seen;
    void OnTriggerStay2D(Collider2D& other) override { seen.push_back(other.gameObject().name()); }
};

TEST(UiAnimator, ThePositionClipMovesTheRectAndItsTriggerMeetsWhatTheRectReaches) {
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    installPhysics(e);
    GameObject& canvas = e.createObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto element = [&](const char* name, glm::vec2 at, glm::vec2 size) -> GameObject& {
        GameObject& o = e.createObject(name, &canvas);
        auto* rect = o.AddComponent<RectTransform>();
        rect->anchoredPosition = at;
        rect->size = size;
        o.AddComponent<BoxCollider2D>();
        return o;
    };
    element("Left", {-100.0f, 0.0f}, {60.0f, 40.0f});
    element("Right", {100.0f, 0.0f}, {60.0f, 40.0f});
    GameObject& pointer = element("Pointer", {0.0f, 10.0f}, {10.0f, 60.0f});
    pointer.GetComponent<BoxCollider2D>()->isTrigger = true;
    auto* contacts = pointer.AddComponent<Contacts>();
    auto* animator = pointer.AddComponent<Animator>();
    animator->clip = Animator::Clip::PingPongPosition;
    animator->amplitude = {100, 0, 0};
    animator->period = 1.0f;
    auto* rect = pointer.GetComponent<RectTransform>();

    // Each frame's fixed steps see where the previous frame's animator left the pointer.
    struct Frame {
        float x;                  // anchoredPosition.x after the frame
        const char* touched;      // what the trigger met during the frame, "" for nothing
    };
    for (const Frame& f : {Frame{100, ""}, Frame{0, "Right"}, Frame{-100, ""}, Frame{0, "Left"}, Frame{100, ""}}) {
        contacts->seen.clear();
        e.frame(0.25);
        SCOPED_TRACE("pointer at " + std::to_string(rect->anchoredPosition.x));
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, f.x);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 10.0f);
        EXPECT_FLOAT_EQ(rect->canvasRect().centre().x, kCanvasWidth * 0.5f + f.x) << "the drawn rect moves with it";
        const bool met = !contacts->seen.empty();
        EXPECT_EQ(met, *f.touched != '\0');
        for (const std::string& name : contacts->seen) EXPECT_EQ(name, f.touched);
    }
    EXPECT_EQ(pointer.transform().localPosition(), glm::vec3(0.0f)) << "a rect's position is its anchoredPosition";

    // Frozen, the pointer stays over the zone it reached and keeps meeting only that one.
    e.frame(0.25);  // meets Right, moves back to 0
    e.frame(0.25);  // moves to -100
    animator->StopPlayback();
    contacts->seen.clear();
    e.frame(0.25);
    e.frame(0.25);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -100.0f);
    ASSERT_FALSE(contacts->seen.empty());
    for (const std::string& name : contacts->seen) EXPECT_EQ(name, "Left");
}

}  // namespace
}  // namespace mr
