// Banners: the request remembered before the SDK starts, the size decision, one view per request,
// the hides with their pending marks, the handlers, with SDK callbacks on either thread.
#include "tests/ads/AdsRig.h"

#include <gtest/gtest.h>

namespace mr::ads::test {
namespace {

using View = std::shared_ptr<FakeBannerView>;

// Each test runs once per callback thread, so an expectation must hold whether the SDK calls back
// on the main thread or on a worker. Tests act through the facade and read the outcome from the
// placement's state, the fake network's views and the log; mark() gives the starting point that
// keeps lines(from) and has(text, from) to what was logged later.
class BannersTest : public ::testing::TestWithParam<sdk::CallbackThread> {
protected:
    // The SDK is left unstarted, because two tests check requests made before it; the others call
    // startAdsSdk() themselves.
    void SetUp() override { rig = std::make_unique<AdsRig>(AdsRigOptions{.thread = GetParam()}); }

    // Fires an event the way the SDK would, on the thread under test, then runs a frame so that
    // work handed to the main thread is done before the caller checks anything. The lambda holds
    // its own reference to the view, which may already have been dropped by the placement. The
    // event is a plain function pointer, so lambdas passed here cannot capture.
    void raise(const View& view, void (*event)(FakeBannerView&)) {
        rig->net().deliver([view, event] { event(*view); });
        rig->frames();
    }
    static void loadedEvent(FakeBannerView& v) { v.onAdLoaded.raise(); }
    // Needs at least one view to have been created, as back() on an empty list is undefined.
    // Destroyed views stay in the list, so the newest one need not be live.
    View lastView() const { return rig->net().banners().back(); }

    std::unique_ptr<AdsRig> rig;
};

TEST_P(BannersTest, EarlyRequestIsShownWithTheStoredSizeAndPosition) {
    rig->banners().isBannerAdaptive = false;
    const std::size_t from = rig->mark();
    rig->facade().ShowBanner(sdk::AdSize::MediumRectangle(), sdk::AdPosition::Top, true);
    EXPECT_TRUE(rig->banners().bannerCalledBeforeInit);
    // The size decision is logged ahead of the SDK check, so even a refused request goes through
    // it. Comparing the whole list also fixes the order of the two lines.
    EXPECT_EQ(rig->lines(from),
              (std::vector<std::string>{"Vorn: Banner Size is Adaptive:False Unless it is Overridden: Override Value is True",
                                        "Vorn: SDK is not Initialized. Make sure you have called init funtion."}));
    EXPECT_TRUE(rig->net().banners().empty());

    rig->startAdsSdk();  // hands over the standard size at the bottom, then shows the remembered banner
    ASSERT_EQ(rig->net().banners().size(), 1u);
    // The request asked for a medium rectangle at the top, but start-up has since stored other
    // values, and the remembered show uses those stored last.
    EXPECT_EQ(lastView()->size(), sdk::AdSize::Banner());
    EXPECT_EQ(lastView()->position(), sdk::AdPosition::Bottom);
    EXPECT_EQ(lastView()->adUnitId(), "banner-unit");
    EXPECT_EQ(lastView()->loads, 1);
    EXPECT_FALSE(rig->banners().bannerCalledBeforeInit);
    EXPECT_TRUE(rig->banners().bannerBeingShown);
}

TEST_P(BannersTest, SizeIsAdaptiveUnlessOverridden) {
    // Override wins over adaptive: true/false gives the adaptive size, while true/true falls back
    // to the 320x50 that was passed in. The early-request test covers the pair missing here,
    // false/true.
    struct Case {
        bool adaptive;
        bool overRide;
        const char* line;
        int width;
        int height;
    };
    const Case cases[] = {
        {true, false, "Vorn: Showing Adaptive Banner", FakeAdNetwork::kAdaptiveWidth, FakeAdNetwork::kAdaptiveHeight},
        {true, true, "Vorn: Showing Custom Size Banner", 320, 50},
        {false, false, "Vorn: Showing Custom Size Banner", 320, 50},
    };
    rig->startAdsSdk();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.adaptive) + "/" + std::to_string(c.overRide));
        rig->banners().isBannerAdaptive = c.adaptive;
        // The last two cases expect the same "Custom Size" line, so without a new mark the third
        // could pass on the line left by the second.
        const std::size_t from = rig->mark();
        rig->facade().ShowBanner(services::standardBannerSize(), sdk::AdPosition::Bottom, c.overRide);
        EXPECT_TRUE(rig->has(std::string("Vorn: Banner Size is Adaptive:") + (c.adaptive ? "True" : "False") +
                                 " Unless it is Overridden: Override Value is " + (c.overRide ? "True" : "False"),
                             from));
        EXPECT_TRUE(rig->has(c.line, from));
        EXPECT_EQ(lastView()->size().width, c.width);
        EXPECT_EQ(lastView()->size().height, c.height);
        // For true/false this is true; for true/true and false/false the stored size must be the
        // fixed one.
        EXPECT_EQ(rig->banners().CurrentSimpleBannerSize.adaptive(), c.adaptive && !c.overRide)
            << "a later remembered show uses the adaptive size again";
        EXPECT_EQ(rig->net().liveBanners().size(), 1u) << "a fresh view replaces the last one";
    }
    // Three shows built three views, and the network's list keeps the two that were replaced.
    EXPECT_EQ(rig->net().banners().size(), 3u);
}

TEST_P(BannersTest, HideWhileTheLoadIsOutstandingIsAppliedAgainOnLoad) {
    rig->startAdsSdk();
    rig->facade().ShowBanner(services::standardBannerSize(), sdk::AdPosition::Bottom, false);
    // Kept by the test because hideBanner() clears the placement's own pointer, and the loaded
    // event still has to be raised on this view afterwards.
    View view = lastView();
    std::size_t from = rig->mark();
    rig->facade().hideBanner();
    EXPECT_TRUE(view->destroyed());
    EXPECT_FALSE(rig->banners().SimplebannerView);
    EXPECT_EQ(rig->lines(from), std::vector<std::string>{"Vorn: Hiding BannerAds"});
    // The view is gone, yet the mark stays until the outstanding load answers, so that the loaded
    // handler knows a hide was asked for.
    EXPECT_TRUE(rig->banners().bannerHideCallSent);
    EXPECT_FALSE(rig->banners().bannerBeingShown);

    from = rig->mark();
    // The handler still runs for the hidden view. Its repeated hide would log "Hiding BannerAds"
    // only if a view were held, so a single line is expected.
    raise(view, loadedEvent);
    EXPECT_EQ(rig->lines(from), std::vector<std::string>{"Vorn: BannerHandleAdLoaded event received"}) << "the hide again finds no view";
    EXPECT_FALSE(rig->banners().bannerHideCallSent);
}

// The two placements share one rule here: a big banner's loaded event also applies and clears the
// simple banner's pending hide, while leaving the big banner itself on screen.
TEST_P(BannersTest, BigBannerLoadReappliesAPendingSimpleHide) {
    rig->startAdsSdk();
    rig->facade().ShowBanner(services::standardBannerSize(), sdk::AdPosition::Bottom, false);
    rig->facade().hideBanner();
    rig->facade().showBigBanner(sdk::AdPosition::BottomLeft);
    View big = lastView();
    EXPECT_EQ(big->size(), sdk::AdSize::MediumRectangle());
    EXPECT_EQ(big->adUnitId(), "big-unit");
    // showBigBanner() does not touch the simple banner's mark; only a simple show or a loaded
    // event clears it in these tests.
    EXPECT_TRUE(rig->banners().bannerHideCallSent);
    const std::size_t from = rig->mark();
    raise(big, loadedEvent);
    EXPECT_EQ(rig->lines(from), std::vector<std::string>{"Vorn: BigBannerHandleAdLoaded event received"});
    EXPECT_FALSE(rig->banners().bannerHideCallSent);
    EXPECT_FALSE(big->destroyed()) << "no big-banner hide was pending";
    EXPECT_TRUE(rig->banners().BigbannerBeingShown);
}

TEST_P(BannersTest, SecondBigBannerReplacesTheFirst) {
    rig->startAdsSdk();
    rig->facade().showBigBanner(sdk::AdPosition::BottomLeft);
    View first = lastView();
    rig->facade().showBigBanner(sdk::AdPosition::TopRight);
    View second = lastView();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(first->onAdLoaded.size(), 0u) << "the old view's handlers are off";
    EXPECT_EQ(second->onAdLoaded.size(), 1u);
    // An assertion that stops the test, because the next line indexes the first live view.
    ASSERT_EQ(rig->net().liveBanners().size(), 1u);
    EXPECT_EQ(rig->net().liveBanners()[0]->position(), sdk::AdPosition::TopRight);
    EXPECT_EQ(rig->banners().CurrentBigBannerPosition, sdk::AdPosition::TopRight);

    const std::size_t from = rig->mark();
    rig->facade().hideBigBanner();
    EXPECT_TRUE(second->destroyed());
    EXPECT_EQ(rig->lines(from), std::vector<std::string>{"Vorn: Hiding BigBannerAds: "});
}

TEST_P(BannersTest, HideWithoutAViewOnlyLeavesTheMark) {
    rig->startAdsSdk();
    const std::size_t from = rig->mark();
    rig->facade().hideBanner();
    rig->facade().hideBigBanner();
    // The "Hiding" lines are tied to a view being there; without one the call is silent and leaves
    // nothing but its mark.
    EXPECT_TRUE(rig->lines(from).empty());
    EXPECT_TRUE(rig->banners().bannerHideCallSent);
    EXPECT_TRUE(rig->banners().bigBannerHideCallSent);
    rig->frames(5);
    EXPECT_TRUE(rig->banners().bannerHideCallSent) << "until the next show or loaded event";
    // Each show clears the mark of its own placement, so an old hide cannot take down a banner
    // requested after it.
    rig->facade().ShowBanner(services::standardBannerSize(), sdk::AdPosition::Bottom, false);
    EXPECT_FALSE(rig->banners().bannerHideCallSent);
    rig->facade().showBigBanner(sdk::AdPosition::BottomLeft);
    EXPECT_FALSE(rig->banners().bigBannerHideCallSent);
}

TEST_P(BannersTest, RefusalsBeforeTheSdkAndAfterAdsRemoval) {
    std::size_t from = rig->mark();
    rig->facade().showBigBanner(sdk::AdPosition::Center);
    EXPECT_EQ(rig->lines(from), std::vector<std::string>{"Vorn: SDK is not Initialized. Make sure you have called init function."});
    // The position is stored before the SDK check and the shown flag after it. That order is why
    // this refusal changes the first and not the second, while the removal refusal further down
    // changes both.
    EXPECT_EQ(rig->banners().CurrentBigBannerPosition, sdk::AdPosition::Center);
    EXPECT_FALSE(rig->banners().BigbannerBeingShown);
    rig->startAdsSdk();
    EXPECT_TRUE(rig->net().banners().empty()) << "a big banner is not remembered";

    rig->facade()._areAdsRemoved.store(true);
    from = rig->mark();
    rig->facade().ShowBanner(services::standardBannerSize(), sdk::AdPosition::Bottom, false);
    rig->facade().showBigBanner(sdk::AdPosition::BottomRight);
    const auto lines = rig->lines(from);
    // One line from ShowBanner's size decision, then one refusal from each call. The two refusals
    // differ only in their capitals, which tells the calls apart.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Vorn: Ads Are Removed.");
    EXPECT_EQ(lines[2], "Vorn: Ads are removed.");
    EXPECT_TRUE(rig->banners().BigbannerBeingShown) << "set before the removal test";
    EXPECT_EQ(rig->banners().CurrentBigBannerPosition, sdk::AdPosition::BottomRight);
    EXPECT_TRUE(rig->net().banners().empty());
}

TEST_P(BannersTest, LoadFailuresAndDayZeroImpressions) {
    rig->startAdsSdk();
    rig->facade().ShowBanner(services::standardBannerSize(), sdk::AdPosition::Bottom, false);
    View simple = lastView();
    rig->facade().showBigBanner(sdk::AdPosition::BottomLeft);
    View big = lastView();
    raise(simple, [](FakeBannerView& v) { v.onAdLoadFailed.raise(sdk::AdError{3, "No fill"}); });
    raise(big, [](FakeBannerView& v) { v.onAdLoadFailed.raise(sdk::AdError{3, "No fill"}); });
    EXPECT_TRUE(rig->has("Vorn: BannerHandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_TRUE(rig->has("Vorn: BigBannerHandleFailedToReceiveAd event received with message: No fill"));
    // Event names are matched letter by letter, so renaming one in the placement has to be matched
    // here.
    EXPECT_EQ(rig->events("SDK_BannerFailedtoLoad"), 1);
    EXPECT_EQ(rig->events("BigBanerFailedtoLoad"), 1);
    EXPECT_FALSE(simple->destroyed()) << "the view stays built, empty";

    // Both passes raise a paid event on each view, so the totals of 1 checked afterwards mean that
    // only the pass with isDay0 set was counted. The flag is read when the event arrives, not when
    // the banner is built.
    for (bool day0 : {false, true}) {
        rig->facade().isDay0.store(day0);
        const std::size_t from = rig->mark();
        raise(simple, [](FakeBannerView& v) { v.onAdPaid.raise(sdk::AdValue{"USD", 10}); });
        raise(big, [](FakeBannerView& v) { v.onAdPaid.raise(sdk::AdValue{"USD", 20}); });
        for (const auto& line : rig->lines(from)) EXPECT_EQ(line.find("Paid"), std::string::npos) << line;
    }
    EXPECT_EQ(rig->events("D0_Banner_Imp"), 1);
    EXPECT_EQ(rig->events("D0_BigBanner_Imp"), 1);

    const std::size_t from = rig->mark();
    raise(simple, [](FakeBannerView& v) { v.onAdOpened.raise(); });
    raise(simple, [](FakeBannerView& v) { v.onAdClosed.raise(); });
    raise(big, [](FakeBannerView& v) { v.onAdOpened.raise(); });
    raise(big, [](FakeBannerView& v) { v.onAdClosed.raise(); });
    // Four events go in and three lines come out: the big banner's close writes none.
    EXPECT_EQ(rig->lines(from),
              (std::vector<std::string>{"Vorn: BannerHandleAdOpened event received", "Vorn: BannerHandleAdClosed event received",
                                        "Vorn: BigBannerHandleAdOpened event received"}));
}

// TEST_P bodies run only through an instantiation; this one gives every test above a variant for
// each entry of kBothThreads.
INSTANTIATE_TEST_SUITE_P(Threads, BannersTest, ::testing::ValuesIn(kBothThreads), threadParamName);

}  // namespace
}  // namespace mr::ads::test
