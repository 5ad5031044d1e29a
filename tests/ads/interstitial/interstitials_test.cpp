// Interstitials: load outcomes, the six events, the show gates, the stored closed callback and
// the day-0 impression event, with SDK callbacks on the main thread and on a worker.
#include "tests/ads/AdsRig.h"

#include "game/level/GamePlay.h"

#include <gtest/gtest.h>

namespace mr::ads::test {
namespace {

// Every test starts with the SDK running and one load waiting for its answer. A test usually
// answers it with loaded(), opens the time gate, shows through the facade and then raises the ad's
// events by hand, since the fake ad does not go through them on its own.
class InterstitialsTest : public ::testing::TestWithParam<sdk::CallbackThread> {
protected:
    // Also called directly by tests that loop over cases, to give each case a new rig with a new
    // pending load.
    void SetUp() override {
        rig = std::make_unique<AdsRig>(AdsRigOptions{.thread = GetParam()});
        rig->startAdsSdk();  // the facade's SDK completion starts the first load
    }

    // Answers the pending load with an ad and lets the answer arrive.
    std::shared_ptr<FakeInterstitial> loaded() {
        // Needs a load to be pending. The answer is delivered through the thread under test, so
        // the placement holds the ad only after the frame that follows.
        auto ad = rig->net().completeInterstitial(Fill::Ad);
        rig->frames();
        return ad;
    }
    // Shares ownership of the ad with the delivered job, so the event can still be raised if the
    // placement lets go of the ad meanwhile. The frame afterwards carries out what the handlers
    // passed to the main thread.
    void raise(const std::shared_ptr<FakeInterstitial>& ad, void (*event)(FakeInterstitial&)) {
        rig->net().deliver([ad, event] { event(*ad); });
        rig->frames();
    }
    static void opened(FakeInterstitial& ad) { ad.onAdFullScreenContentOpened.raise(); }
    static void closed(FakeInterstitial& ad) { ad.onAdFullScreenContentClosed.raise(); }
    // Shows the held ad through the facade and plays it to its close.
    void showAndClose(const std::shared_ptr<FakeInterstitial>& ad, std::function<void()> callback = nullptr) {
        // A failed ASSERT leaves only this helper, not the test that called it. The time gate must
        // be open beforehand, and the count of 1 means the helper suits an ad that has not been
        // shown yet.
        ASSERT_TRUE(rig->facade().ShowInterestitial(std::move(callback)));
        EXPECT_EQ(ad->shows, 1);
        raise(ad, opened);
        raise(ad, closed);
    }

    std::unique_ptr<AdsRig> rig;
};

TEST_P(InterstitialsTest, LoadOutcomes) {
    struct Case {
        Fill fill;
        std::vector<std::string> lines;
        bool held;
    };
    // An error and an empty answer take the same failure path, but the empty one has no message to
    // print and adds a line of its own.
    const Case cases[] = {
        {Fill::Ad, {"Vorn: InterHandleAdLoaded event received"}, true},
        {Fill::Error, {"Vorn: InterHandleFailedToReceiveAd event received with message: No fill"}, false},
        {Fill::Empty, {"Vorn: InterHandleFailedToReceiveAd event received", "Vorn: Interestitial is Null"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fill));
        // In the first pass this adds a second request to the one made by SetUp(). The loop below
        // answers the surplus with errors until one is left, and the frame after it gets their log
        // lines out of the way before the mark.
        rig->inter().loadInterestitials();
        const int loads = rig->net().interstitialLoads();
        while (rig->net().pendingInterstitials() > 1) rig->net().completeInterstitial(Fill::Error);
        rig->frames();
        const std::size_t from = rig->mark();
        rig->net().completeInterstitial(c.fill);
        rig->frames(3);
        EXPECT_EQ(rig->lines(from), c.lines);
        // The second case starts with the first case's ad still held, so false here also shows
        // that the old ad does not outlast a failed reload.
        EXPECT_EQ(static_cast<bool>(rig->inter().interstitial), c.held);
        // The count was taken after this pass's own request, so an automatic retry within the
        // three frames would raise it.
        EXPECT_EQ(rig->net().interstitialLoads(), loads) << "no retry after a load";
    }
    EXPECT_EQ(rig->net().interstitialUnits().back(), "inter-unit");
}

TEST_P(InterstitialsTest, EventsOfAShownAd) {
    auto ad = loaded();
    rig->openTimeGate();
    ASSERT_TRUE(rig->facade().ShowInterestitial(nullptr));

    // Read after the show was accepted, so a later time can only come from the opened handler and
    // not from the request.
    const UtcTime beforeOpen = rig->facade().lastAdShownTime.load();
    raise(ad, opened);
    EXPECT_TRUE(rig->has("Vorn: InterHandleAdOpening event received"));
    EXPECT_TRUE(rig->facade().AdShowingAtTheMoment.load());
    EXPECT_GT(rig->facade().lastAdShownTime.load(), beforeOpen);
    EXPECT_EQ(rig->events("InterestitialShown"), 1);

    raise(ad, [](FakeInterstitial& a) { a.onAdImpressionRecorded.raise(); });
    EXPECT_TRUE(rig->has("Vorn: InterHandleAdRecorded event received"));
    raise(ad, [](FakeInterstitial& a) { a.onAdClicked.raise(); });
    EXPECT_TRUE(rig->has("Vorn: InterHandleAdClicked event received"));
    EXPECT_EQ(rig->events("InterestitialClicked"), 1);

    // Lets the clock move on, so the time stored at the close can be told from the one stored at
    // the opening.
    rig->frames(30);
    const UtcTime beforeClose = rig->facade().lastAdShownTime.load();
    const int loads = rig->net().interstitialLoads();
    const std::size_t from = rig->mark();
    raise(ad, closed);
    EXPECT_TRUE(rig->has("Vorn: InterHandleAdClosed event received", from));
    EXPECT_FALSE(rig->facade().AdShowingAtTheMoment.load());
    EXPECT_GT(rig->facade().lastAdShownTime.load(), beforeClose);
    EXPECT_EQ(rig->net().interstitialLoads(), loads + 1) << "a close reloads at once";
    EXPECT_TRUE(ad->destroyed) << "the spent ad is destroyed by the reload";
    EXPECT_FALSE(rig->has("Vorn: Calling Inter Ad Closed Custom Event.", from)) << "no callback was kept";
}

// A handler that throws is dropped with a line naming it: the placement's handler when the SDK
// called back on its own thread, the SDK's callback when the SDK posted it to the frame loop.
TEST_P(InterstitialsTest, AThrowingHandlerIsLoggedByName) {
    // SetUp() built a rig without a failing event; it is torn down before its replacement is made,
    // so the two do not overlap.
    rig.reset();
    rig = std::make_unique<AdsRig>(AdsRigOptions{.thread = GetParam(), .failingEvent = "InterestitialClicked"});
    rig->startAdsSdk();
    auto ad = loaded();
    rig->openTimeGate();
    ASSERT_TRUE(rig->facade().ShowInterestitial(nullptr));
    raise(ad, opened);
    const std::size_t from = rig->mark();
    raise(ad, [](FakeInterstitial& a) { a.onAdClicked.raise(); });
    const std::string job = GetParam() == sdk::CallbackThread::Worker ? "VornInterestitials::InterHandleAdClicked" : "SDK callback";
    EXPECT_TRUE(
        rig->has("Main-thread queue: the job '" + job + "' threw: the analytics client refused 'InterestitialClicked'; dropped", from));
    // Raised after the failure to prove that dropping one job leaves the queue and the ad's other
    // handlers working.
    raise(ad, closed);
    EXPECT_TRUE(rig->has("Vorn: InterHandleAdClosed event received", from)) << "the placement goes on";
}

// A callback handed over with a refused request is kept and runs after the next interstitial
// that closes, even when that one was asked for without a callback; once, on the frame loop.
TEST_P(InterstitialsTest, StoredCallbackSurvivesEveryRefusal) {
    struct Case {
        const char* name;
        std::function<void(AdsRig&)> refuse;  // after the first load was answered
        const char* line;
    };
    // A new rig has its time gate closed, so the first case has nothing to prepare. The other two
    // open it, so that the refusal comes from the check they are about.
    const Case cases[] = {
        {"time gate closed", [](AdsRig&) {}, "Vorn: Cannot Show Ads because of time."},
        {"SDK not started",
         [](AdsRig& r) {
             r.openTimeGate();
             r.facade().AdsSDKInitialized.store(false);
         },
         "Vorn: SDK is not Initialized. Make sure you have called init funtion."},
        {"nothing showable",
         [](AdsRig& r) {
             // The ad is destroyed but still held, so the refusal comes from an ad that cannot be
             // shown and not from an empty pointer.
             r.openTimeGate();
             r.inter().interstitial->destroy();
         },
         "Vorn: Inter Ad Failed to Show."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int runs = 0;
        // The stored callback outlives the request and keeps this raw pointer to a local of the
        // loop body. The last check of the pass, that no callback is left, means nothing refers to
        // the counter once it goes out of scope.
        int* counter = &runs;
        loaded();
        c.refuse(*rig);
        EXPECT_FALSE(rig->facade().ShowInterestitial([counter] { ++*counter; }));
        EXPECT_TRUE(rig->has(c.line));
        rig->frames(3);
        EXPECT_EQ(runs, 0);

        // Undoes what the second case switched off; the other cases never cleared it.
        rig->facade().AdsSDKInitialized.store(true);
        rig->openTimeGate();
        while (rig->net().pendingInterstitials() > 0) loaded();
        // Taken from the placement because its origin differs: the first two cases still hold the
        // ad of the first load, while the third holds the one from the reload its refused request
        // started. The placement keeps the SDK's type, hence the cast back to the fake.
        auto ad = std::static_pointer_cast<FakeInterstitial>(rig->inter().interstitial);
        ASSERT_TRUE(ad && ad->canShowAd());
        const std::size_t from = rig->mark();
        // Shown without a callback on purpose. The empty one must not overwrite the stored one, or
        // runs would stay at 0.
        showAndClose(ad);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(rig->count("Vorn: Calling Inter Ad Closed Custom Event.", from), 1);
        rig->frames(5);
        EXPECT_EQ(runs, 1) << "at most once";
        EXPECT_FALSE(rig->inter().InterAdClosedCallBack);
    }
}

TEST_P(InterstitialsTest, ClosedCallbackRunsTheFrameAfterTheClose) {
    auto ad = loaded();
    rig->openTimeGate();
    int runs = 0;
    int* counter = &runs;
    ASSERT_TRUE(rig->facade().ShowInterestitial([counter] { ++*counter; }));
    raise(ad, opened);
    // Delivered directly because raise() would run a frame at once, and the point is to look at
    // the counter between the close and the next frame.
    rig->net().deliver([ad] { ad->onAdFullScreenContentClosed.raise(); });
    EXPECT_EQ(runs, 0);
    rig->frames();
    EXPECT_EQ(runs, 1);
    rig->frames(3);
    EXPECT_EQ(runs, 1);
}

TEST_P(InterstitialsTest, ShowDuringAReload) {
    auto ad = loaded();
    rig->openTimeGate();
    showAndClose(ad);
    ASSERT_EQ(rig->net().pendingInterstitials(), 1) << "the close started a reload";
    EXPECT_TRUE(rig->inter().interstitial) << "held while its replacement loads";
    const std::size_t from = rig->mark();
    // Opening and closing the first ad renewed the last-shown time, so the gate has to be opened
    // again or it would be the one to refuse.
    rig->openTimeGate();
    EXPECT_FALSE(rig->facade().ShowInterestitial(nullptr));
    EXPECT_TRUE(rig->has("Vorn: Inter Ad Failed to Show.", from));
    EXPECT_EQ(rig->net().pendingInterstitials(), 2) << "a second load request";
}

TEST_P(InterstitialsTest, AdsRemovedAfterLoadRefuseSilently) {
    auto ad = loaded();
    rig->openTimeGate();
    rig->facade()._areAdsRemoved.store(true);
    const int loads = rig->net().interstitialLoads();
    const std::size_t from = rig->mark();
    EXPECT_FALSE(rig->facade().ShowInterestitial(nullptr));
    const auto lines = rig->lines(from);
    ASSERT_EQ(lines.size(), 1u);
    // rfind with start 0 can only match at the beginning, which makes this a prefix test; the rest
    // of the line depends on the clock.
    EXPECT_EQ(lines[0].rfind("Vorn: LastAdShow Time: ", 0), 0u) << "only the time gate's own line";
    EXPECT_EQ(ad->shows, 0);
    EXPECT_FALSE(ad->destroyed);
    EXPECT_EQ(rig->inter().interstitial, ad) << "the loaded ad stays";
    EXPECT_EQ(rig->net().interstitialLoads(), loads);

    // Unlike the refused show, a refused load does log its reason, and it sends no request either.
    rig->inter().loadInterestitials();
    EXPECT_TRUE(rig->has("Vorn: Cannot Show Inter Ads, Ads are removed.", from));
    EXPECT_EQ(rig->net().interstitialLoads(), loads);
}

TEST_P(InterstitialsTest, FailedToShowNeitherCallsBackNorReloads) {
    auto ad = loaded();
    rig->openTimeGate();
    int runs = 0;
    int* counter = &runs;
    ASSERT_TRUE(rig->facade().ShowInterestitial([counter] { ++*counter; }));
    const int loads = rig->net().interstitialLoads();
    // Raised without an opened event before it, as when the ad never reaches the screen. Unlike a
    // close, this leaves the callback uncalled and requests no new ad.
    raise(ad, [](FakeInterstitial& a) { a.onAdFullScreenContentFailed.raise(sdk::AdError{1, "Ad was spent"}); });
    rig->frames(3);
    EXPECT_TRUE(rig->has("Vorn: InterHandleAdFailedToShowAd event received with error: Ad was spent"));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(rig->net().interstitialLoads(), loads);
    EXPECT_FALSE(rig->facade().AdShowingAtTheMoment.load());
    EXPECT_EQ(rig->inter().interstitial, ad) << "the spent ad stays held";

    // The next request finds it spent and reloads.
    EXPECT_FALSE(rig->facade().ShowInterestitial(nullptr));
    EXPECT_EQ(rig->net().interstitialLoads(), loads + 1);
}

TEST_P(InterstitialsTest, PaidImpressionOnDayZeroOnly) {
    for (bool day0 : {true, false}) {
        SCOPED_TRACE(day0);
        SetUp();
        auto ad = loaded();
        // Set after the load and before the event, so the handler must read the flag when the
        // payment arrives. No show is needed either: an interstitial's handlers are on from the
        // load.
        rig->facade().isDay0.store(day0);
        raise(ad, [](FakeInterstitial& a) { a.onAdPaid.raise(sdk::AdValue{"USD", 1200}); });
        EXPECT_TRUE(rig->has("Vorn: InterHandleAdOnAdPaid event received (currency: USD, value: 1200"));
        EXPECT_EQ(rig->events("D0_Inter_Imp"), day0 ? 1 : 0);
    }
}

// The gameplay screen asks for an interstitial 0.4 s after a win; with the gates open one shows.
TEST_P(InterstitialsTest, AWinShowsOneWhenTheGatesAllow) {
    auto ad = loaded();
    rig->openTimeGate();
    GameObject& screen = rig->engine().createObject("GameplayScreen");
    auto* gameplay = screen.AddComponent<game::GamePlay>();
    // Gives the new component its first frame before the win is reported.
    rig->frames();
    gameplay->winGame();
    // 0.35 s is short of the 0.4 s delay and the further 0.1 s makes 0.45 s, so the show must fall
    // between the two checks.
    rig->advance(0.35);
    EXPECT_EQ(ad->shows, 0);
    rig->advance(0.1);
    EXPECT_EQ(ad->shows, 1);
}

// GetParam() also picks the expected job name in the throwing-handler test, so a new thread mode
// would need its own expectation there.
INSTANTIATE_TEST_SUITE_P(Threads, InterstitialsTest, ::testing::ValuesIn(kBothThreads), threadParamName);

}  // namespace
}  // namespace mr::ads::test
