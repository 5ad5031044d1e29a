// The countdown panel before a rewarded interstitial: five real-time seconds (also with the game
// paused), then the ad with the offer's reward; the decline path with and without an
// interstitial; both exits close the panel, count from 5 again and ask for the big banner. The
// ad is the sandbox's, played by the test as its user.
#include "ads/rewarded/RewardedInterPanel.h"
#include "engine/ui/Text.h"
#include "tests/ads/AdsRig.h"

#include <gtest/gtest.h>

namespace mr::ads::test {
namespace {

using sdk::AdFormat;

// Every load waits to be answered, and the shown rewarded interstitial waits for its user.
sdk::Scenario loadsAnsweredByHand() {
    sdk::Scenario s = services::test::answeredAtOnce();
    for (AdFormat format : sdk::kAllFullScreenFormats) s.ads.of(format).fill = sdk::Fill::None;
    s.ads.rewardedInterstitial.user = sdk::UserAction::Driver;
    return s;
}

class RewardedInterPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig = std::make_unique<AdsRig>(AdsRigOptions{.scenario = loadsAnsweredByHand(),
                                                     .adsOnSandbox = true,
                                                     .configure = [](services::VornUtility& f) { f.EnableRewardedInterestitial = true; }});
        Engine& e = rig->engine();
        GameObject& panelObject = e.createObject("RewardPanel", e.findByPath("Services"));
        seconds = e.createObject("Seconds", &panelObject).AddComponent<Text>();
        offer = e.createObject("Offer", &panelObject).AddComponent<Text>();
        panelObject.SetActive(false);
        panel = panelObject.AddComponent<RewardedInterPanel>();
        panel->msg.reset(seconds);
        panel->RewardMsg.reset(offer);
        rig->facade().RewardPanel.reset(panel);
        rig->startAdsSdk();
        ASSERT_TRUE(rig->sandbox().completeLoad(AdFormat::RewardedInterstitial, sdk::Fill::Ad).ok);
        rig->frames();
    }
    void open(bool noThanksAd) {
        rig->facade().ShowRewardedInterStitialHandler([this] { ++rewarded; }, "Watch for 50 coins", noThanksAd);
        ASSERT_TRUE(panel->gameObject().activeSelf());
    }
    bool closedWithBigBannerAsked() {
        return !panel->gameObject().activeSelf() && panel->i == 5 && rig->banners().CurrentBigBannerPosition == sdk::AdPosition::BottomLeft;
    }

    std::unique_ptr<AdsRig> rig;
    RewardedInterPanel* panel = nullptr;
    Text* seconds = nullptr;
    Text* offer = nullptr;
    // How often the rewarded interstitial was shown.
    int shows() const { return rig->sandbox().state()["rewardedInterstitial"]["shows"].get<int>(); }
    int rewarded = 0;
};

TEST_F(RewardedInterPanelTest, CountsDownInRealTimeThenAsksForTheAd) {
    rig->engine().time().setTimeScale(0.0f);  // the game is paused
    open(true);
    EXPECT_EQ(offer->text, "Watch for 50 coins");
    std::vector<std::string> shown{seconds->text};
    for (int s = 0; s < 4; ++s) {
        rig->advance(1.0);
        shown.push_back(seconds->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(shows(), 0);
    rig->advance(1.05);
    EXPECT_EQ(shows(), 1) << "the ad is asked for when the count reaches 0";
    EXPECT_TRUE(closedWithBigBannerAsked());

    ASSERT_TRUE(rig->sandbox().act(AdFormat::RewardedInterstitial, sdk::AdAction::Reward).ok);
    ASSERT_TRUE(rig->sandbox().act(AdFormat::RewardedInterstitial, sdk::AdAction::Close).ok);
    rig->frames(2);
    EXPECT_EQ(rewarded, 1) << "the offer's reward is the completed callback";
}

TEST_F(RewardedInterPanelTest, DeclineWithAndWithoutAnInterstitial) {
    for (bool noThanksAd : {true, false}) {
        SCOPED_TRACE(noThanksAd);
        const std::size_t from = rig->mark();
        open(noThanksAd);
        rig->advance(2.0);
        panel->Nothanks();
        EXPECT_TRUE(closedWithBigBannerAsked());
        // The interstitial's own gates answer; that it was asked shows in its log line.
        const bool asked = rig->has("Vorn: Cannot Show Ads because of time.", from) || rig->has("Vorn: Inter Ad Failed to Show.", from);
        EXPECT_EQ(asked, noThanksAd);
        rig->advance(6.0);
        EXPECT_EQ(shows(), 0) << "a declined countdown never asks for the ad";
        EXPECT_EQ(rewarded, 0);
    }
}

}  // namespace
}  // namespace mr::ads::test
