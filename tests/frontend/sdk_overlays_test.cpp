// The SDK sandbox's overlays as panels over the canvas, and how the player closes them.
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"
#include "frontend/SdkOverlays.h"
#include "sdk/sandbox/Sandbox.h"
#include "sdk/sandbox/SandboxPlatform.h"

#include <gtest/gtest.h>

namespace mr {
namespace {

// An engine with the sandbox platform installed, whose scenario gives rewarded ads a watch time of
// 2 seconds. The tests show ads through `sandbox` and read the resulting panels from `engine`.
struct OverlayRig {
    OverlayRig() : engine(EngineOptions{false}) {
        sdk::SandboxOptions options;
        std::string error;
        EXPECT_TRUE(sdk::mergeScenario(options.scenario, {{"ads", {{"rewarded", {{"user", "driver"}, {"watch_seconds", 2}}}}}}, error));
        sandbox = &sdk::installSandboxPlatform(engine, std::move(options)).sandbox();
    }
    // The runner is made anew for each call; what has to last between calls, such as the ad's
    // countdown, lives in the engine.
    void frames(int n) { HeadlessRunner(engine).step(n); }
    Engine engine;
    sdk::Sandbox* sandbox = nullptr;
};

TEST(SdkOverlays, ShownAdSaysWhatItIsAndClosesOnlyFromItsButton) {
    OverlayRig rig;
    EXPECT_FALSE(sdkOverlayClick(rig.engine, {10, 10})) << "no overlay: the game gets the click";
    ASSERT_TRUE(rig.sandbox->showSample(sdk::AdFormat::Rewarded, "unit-7").ok);
    rig.frames(1);
    auto panels = sdkOverlayPanels(rig.engine);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].title, "Rewarded video");
    EXPECT_EQ(panels[0].lines[1], "unit-7");
    EXPECT_EQ(panels[0].lines.back(), "Reward in 2 s");
    // True means that the overlay took the click, not that it closed: the ad is still shown
    // afterwards.
    EXPECT_TRUE(sdkOverlayClick(rig.engine, {360, 900})) << "a click beside the button is taken by the ad";
    EXPECT_TRUE(sdkOverlayShown(rig.engine));
    // Together these frames have to outlast the 2 seconds of watch time, so that the last line
    // changes from the countdown to the earned reward.
    for (int i = 0; i < 130; ++i) rig.frames(1);
    EXPECT_EQ(sdkOverlayPanels(rig.engine)[0].lines.back(), "Reward earned: close to collect it");
    const OverlayPanel ad = sdkOverlayPanels(rig.engine)[0];
    // The middle of the button comes from the panel's own corners, so the click still hits if the
    // layout moves.
    EXPECT_TRUE(sdkOverlayClick(rig.engine, (ad.buttonMin + ad.buttonMax) / 2.0f));
    EXPECT_FALSE(sdkOverlayShown(rig.engine));
}

TEST(SdkOverlays, BannersSitAtTheirPositionAndLeaveClicksAndEscapeToTheGame) {
    OverlayRig rig;
    ASSERT_TRUE(rig.sandbox->showSampleBanner("b", sdk::AdSize::Banner(), sdk::AdPosition::Bottom).ok);
    ASSERT_TRUE(rig.sandbox->showSampleBanner("big", sdk::AdSize::MediumRectangle(), sdk::AdPosition::TopRight).ok);
    for (int i = 0; i < 30; ++i) rig.frames(1);
    auto panels = sdkOverlayPanels(rig.engine);
    ASSERT_EQ(panels.size(), 2u);
    // The canvas is 720 x 1280 with y growing downwards. The bottom banner is 640 x 100: centred
    // it starts at (720 - 640) / 2 = 40, and its top is at 1280 - 100 = 1180. The other is 600 x
    // 500 in the top right corner, so it starts at 720 - 600 = 120.
    EXPECT_EQ(panels[0].min, glm::vec2(40, 1180));
    EXPECT_EQ(panels[0].max, glm::vec2(680, 1280));
    EXPECT_EQ(panels[1].min, glm::vec2(120, 0));
    EXPECT_EQ(panels[1].max, glm::vec2(720, 500));
    EXPECT_FALSE(sdkOverlayEscape(rig.engine)) << "banners are not closed by the player";
    // This point is the exact centre of the bottom banner.
    EXPECT_FALSE(sdkOverlayClick(rig.engine, {360, 1230})) << "nor do they take clicks";
    ASSERT_TRUE(rig.sandbox->showSample(sdk::AdFormat::Interstitial, "unit-8").ok);
    rig.frames(1);
    for (const OverlayPanel& panel : sdkOverlayPanels(rig.engine)) {
        // The lowest byte of the fill colour is its alpha.
        EXPECT_EQ(panel.fill & 0xFFu, 0xFFu) << panel.title << ": opaque, nothing beneath reads through";
    }
}

}  // namespace
}  // namespace mr
