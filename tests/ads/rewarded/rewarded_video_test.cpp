// Rewarded video: load outcomes, the six events, and what a caller receives for each way a show
// can end (reward paid once, on the frame loop), with SDK callbacks on the main thread and on a
// worker.
#include "tests/ads/AdsRig.h"

#include <gtest/gtest.h>

namespace mr::ads::test {
namespace {

// Drives rewarded video from load to payout against a fake ad network: a test answers the pending
// load, shows the ad through the facade, raises the ad's events and runs frames. Events arrive on
// the thread given by the parameter, while the caller's two callbacks run later on the frame loop,
// where they raise the fixture's counters. A close destroys the ad and starts a reload, so a
// second show needs that load answered first.
class RewardedVideoTest : public ::testing::TestWithParam<sdk::CallbackThread> {
public:  // the case tables play through a reference to the fixture
    void SetUp() override {
        rig = std::make_unique<AdsRig>(AdsRigOptions{.thread = GetParam()});
        rig->startAdsSdk();  // the facade's SDK completion starts the first load
    }

    // Answers the pending load and lets the answer arrive.
    std::shared_ptr<FakeRewarded> loaded(Fill fill = Fill::Ad) {
        auto ad = rig->net().completeRewarded(fill);
        rig->frames();
        return ad;
    }
    // Runs frames after delivering, so the effects have arrived when it returns. Tests that must
    // look at the state before the frame, or put two things into one frame, call deliver
    // themselves.
    void raise(std::function<void()> event) {
        rig->net().deliver(std::move(event));
        rig->frames();
    }
    // With granted false the callback still arrives but carries no reward, which is how the tests
    // play a user who leaves early.
    void reward(const std::shared_ptr<FakeRewarded>& ad, bool granted = true) {
        raise([ad, granted] { ad->rewardCallback(granted ? std::optional<sdk::Reward>(sdk::Reward{}) : std::nullopt); });
    }
    void close(const std::shared_ptr<FakeRewarded>& ad) {
        raise([ad] { ad->onAdFullScreenContentClosed.raise(); });
    }
    void show() {
        rig->facade().showRewardedVideoAds([this] { ++completed; }, [this] { ++failed; });
    }

    std::unique_ptr<AdsRig> rig;
    int completed = 0;
    int failed = 0;
};

TEST_P(RewardedVideoTest, LoadOutcomes) {
    // A row gives the answer to the load, the first log line it must write, the analytics event it
    // must send (null for none) and whether an ad is held afterwards.
    struct Case {
        Fill fill;
        std::string line;
        const char* event;
        bool held;
    };
    const Case cases[] = {
        {Fill::Ad, "Vorn: HandleRewardedVideoAdLoaded event received", nullptr, true},
        {Fill::Error, "Vorn: HandleRewardedAdFailedToLoad event received with message: No fill", "SDK_RewardedVideoFailedtoLoad", false},
        {Fill::Empty, "Vorn: HandleRewardedAdFailedToLoad event received", "SDK_RewardedVideoFailedtoLoad_Reward_Is_Null", false},
    };
    for (const Case& c : cases) {
        // The first row uses the load begun by the SDK start. Later rows must ask for one
        // themselves, because no answer starts another load.
        SCOPED_TRACE(static_cast<int>(c.fill));
        while (rig->net().pendingRewarded() == 0) rig->rewarded().loadRewardedVideoAds();
        // Taken once the load is already in flight, so an unchanged count after the extra frames
        // means that nothing retried.
        const int loads = rig->net().rewardedLoads();
        const std::size_t from = rig->mark();
        loaded(c.fill);
        rig->frames(3);
        const auto written = rig->lines(from);
        ASSERT_FALSE(written.empty());
        // Compared as a whole line: the text for an empty answer is also the beginning of the text
        // for an error, so a partial match could not tell the two apart.
        EXPECT_EQ(written.front(), c.line);
        if (c.event) {
            EXPECT_EQ(rig->events(c.event), 1);
        }
        // The first row leaves an ad held, so the error row also shows that a held video does not
        // outlast a later failed load. The rewarded interstitial keeps its ad in that case.
        EXPECT_EQ(static_cast<bool>(rig->rewarded().rewardedVideoAd), c.held);
        EXPECT_EQ(rig->rewarded().isRewardedVideoAdAvailable(), c.held);
        EXPECT_EQ(rig->net().rewardedLoads(), loads) << "no retry after a load";
    }
    EXPECT_EQ(rig->net().rewardedUnits().back(), "rewarded-unit");
    EXPECT_EQ(rig->rewarded().currentRewardVideoAdID, "rewarded-unit");
}

TEST_P(RewardedVideoTest, EventsOfAShownAd) {
    auto ad = loaded();
    // Set before the paid event, which is expected to send the D0_Rewarded_Imp event further down.
    rig->facade().isDay0.store(true);
    show();
    ASSERT_EQ(ad->shows, 1);

    const UtcTime beforeOpen = rig->facade().lastAdShownTime.load();
    raise([ad] { ad->onAdFullScreenContentOpened.raise(); });
    EXPECT_TRUE(rig->has("Vorn: HandleRewardedAdOpening event received"));
    EXPECT_TRUE(rig->facade().AdShowingAtTheMoment.load());
    EXPECT_GT(rig->facade().lastAdShownTime.load(), beforeOpen);
    EXPECT_EQ(rig->events("RewardedVideoShown"), 1);

    raise([ad] { ad->onAdImpressionRecorded.raise(); });
    EXPECT_TRUE(rig->has("Vorn: HandleRewardedVideoAdImpressionRecorded event received"));
    raise([ad] { ad->onAdClicked.raise(); });
    EXPECT_TRUE(rig->has("Vorn: HandleRewardedVideoAdClicked event received"));
    EXPECT_EQ(rig->events("RewardedVideoClicked"), 1);
    raise([ad] { ad->onAdPaid.raise(sdk::AdValue{"USD", 1250}); });
    EXPECT_TRUE(rig->has("Vorn: HandleRewardedAdPaid event received (currency: USD, value: 1250"));
    EXPECT_EQ(rig->events("D0_Rewarded_Imp"), 1);
    const int loadsBefore = rig->net().rewardedLoads();
    raise([ad] { ad->onAdFullScreenContentFailed.raise(sdk::AdError{1, "busy"}); });
    EXPECT_TRUE(rig->has("Vorn: HandleRewardedAdFailedToShow event received with message: busy"));
    EXPECT_EQ(rig->net().rewardedLoads(), loadsBefore) << "a failure to show does not reload";

    // Lets the clock move on from the time stored at the opening, so that the strict comparison
    // after the close can hold.
    rig->frames(30);
    const UtcTime beforeClose = rig->facade().lastAdShownTime.load();
    close(ad);
    EXPECT_TRUE(rig->has("Vorn: HandleRewardedVideoAdClosed event received"));
    EXPECT_FALSE(rig->facade().AdShowingAtTheMoment.load());
    EXPECT_GT(rig->facade().lastAdShownTime.load(), beforeClose);
    EXPECT_EQ(rig->net().rewardedLoads(), loadsBefore + 1) << "a close reloads at once";
    EXPECT_TRUE(ad->destroyed);
    EXPECT_FALSE(rig->rewarded().isRewardedVideoAdAvailable()) << "the destroyed ad is held, not showable";
    // Holding an ad and being able to show it are separate questions: the pointer stays set after
    // the close, so a check for null alone would take the destroyed ad for a usable one.
    EXPECT_TRUE(rig->rewarded().rewardedVideoAd);
}

// What a caller who gave both callbacks receives, for each way a show ends.
TEST_P(RewardedVideoTest, CallerTable) {
    struct Case {
        const char* name;
        std::function<void(RewardedVideoTest&)> play;
        int completed;
        int failed;
        const char* line;  // written during the play, or null
        int loadsAdded;    // after the first load
    };
    const Case cases[] = {
        {"reward and close",
         [](RewardedVideoTest& t) {
             auto ad = t.loaded();
             t.show();
             t.reward(ad);
             t.close(ad);
         },
         1, 0, nullptr, 1},
        {"closed early",
         [](RewardedVideoTest& t) {
             auto ad = t.loaded();
             t.show();
             // An early close reaches neither callback. The caller gets no sign of it, and just
             // the log line and the reload tell it from a show still running.
             t.reward(ad, false);
             t.close(ad);
         },
         0, 0, "Vorn: Rewarded Video Ad is not completed or callback is Null.", 1},
        {"held but not showable",
         [](RewardedVideoTest& t) {
             auto ad = t.loaded();
             // Destroying the ad keeps it held but makes it unshowable. The refused show then
             // starts a reload and reports the failure a frame later, whereas the next row, with
             // no ad at all, does neither.
             ad->destroy();
             t.show();
             EXPECT_EQ(t.failed, 0) << "not before the next frame";
             t.rig->frames();
         },
         0, 1, nullptr, 1},
        {"no ad held",
         [](RewardedVideoTest& t) {
             t.loaded(Fill::Error);
             t.show();
             t.rig->frames();
         },
         0, 0, "Vorn: Rewarded Ad is Null or SDK Not Initialized, Returning.", 0},
        {"SDK not started",
         [](RewardedVideoTest& t) {
             t.loaded();
             // Lowered after the load is answered, so an ad is held and the SDK flag alone is what
             // refuses the show.
             t.rig->facade().AdsSDKInitialized.store(false);
             t.show();
             t.rig->frames();
         },
         0, 0, "Vorn: SDK is not Initialized. Make sure you have called init function.", 0},
        {"ads removed",
         [](RewardedVideoTest& t) {
             // Removing ads does not touch this placement: the video still loads, shows, pays and
             // reloads as in the first row.
             t.rig->facade()._areAdsRemoved.store(true);
             auto ad = t.loaded();
             t.show();
             t.reward(ad);
             t.close(ad);
         },
         1, 0, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Unlike the counters' owner in the interstitial tests, this SetUp leaves them alone, so
        // they are cleared here for each row.
        completed = failed = 0;
        const std::size_t from = rig->mark();
        // The SDK start has already asked for its load by now, so loadsAdded covers just what the
        // row itself causes.
        const int loads = rig->net().rewardedLoads();
        c.play(*this);
        rig->frames(5);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(failed, c.failed);
        if (c.line) {
            EXPECT_EQ(rig->count(c.line, from), 1);
        }
        EXPECT_EQ(rig->net().rewardedLoads(), loads + c.loadsAdded);
        // Both pending marks must be down once the frames have run; one left up would be decided
        // again in a later frame.
        EXPECT_FALSE(rig->rewarded().rewardedVideoAdClosed.load());
        EXPECT_FALSE(rig->rewarded().rewardedVideoAdHasFailed.load());
        if (c.completed) {
            EXPECT_FALSE(rig->rewarded().rewardedVideoAdisCompleted.load()) << "lowered once paid";
        }
    }
}

TEST_P(RewardedVideoTest, CompletedOnceInTheFirstFrameAfterTheClose) {
    auto ad = loaded();
    show();
    reward(ad);
    rig->net().deliver([ad] { ad->onAdFullScreenContentClosed.raise(); });
    EXPECT_EQ(completed, 0) << "never on the SDK's thread or inside its call";
    rig->frames();
    EXPECT_EQ(completed, 1);
    // A second close of the same ad (an SDK that reports twice) pays nothing more.
    close(ad);
    rig->frames(3);
    EXPECT_EQ(completed, 1);
}

TEST_P(RewardedVideoTest, FailedLoadLeavesThePlacementEmptyForTheRun) {
    loaded(Fill::Error);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(rig->facade().isRewardedVideoAvailable());
        // Each of the three shows writes the refusal line and calls nobody back, which gives the
        // count of 3 and the sum of 0 below.
        show();
        rig->frames();
    }
    EXPECT_EQ(rig->count("Vorn: Rewarded Ad is Null or SDK Not Initialized, Returning."), 3);
    EXPECT_EQ(rig->net().pendingRewarded(), 0) << "nothing loads again";
    EXPECT_EQ(completed + failed, 0);
}

// A reward with no completed callback stays noted: the next close of a show that stored a
// callback counts as completed even without a reward of its own.
TEST_P(RewardedVideoTest, RewardWithoutCallbackCarriesToTheNextShow) {
    auto first = loaded();
    rig->facade().showRewardedVideoAds(nullptr, nullptr);
    reward(first);
    close(first);
    EXPECT_EQ(rig->count("Vorn: Rewarded Video Ad is not completed or callback is Null."), 1);
    EXPECT_TRUE(rig->rewarded().rewardedVideoAdisCompleted.load());

    auto second = loaded();
    show();
    close(second);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(rig->rewarded().rewardedVideoAdisCompleted.load());
}

// A show while the reload after a close is in flight, with the close still undecided: the close
// is decided in this frame, the failure in the next.
TEST_P(RewardedVideoTest, CloseAndPendingFailureInOneFrame) {
    auto ad = loaded();
    show();
    reward(ad);
    rig->net().deliver([ad] { ad->onAdFullScreenContentClosed.raise(); });
    // The close has destroyed the ad and its reload is unanswered, so this show is refused. The
    // first frame pays the reward (completed 1, failed 0) and the second reports the refusal
    // (failed 1).
    rig->engine().mainThread().post([this] { show(); });  // runs in the same frame as the close
    rig->frames();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    rig->frames();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 1);
    // One load from the SDK start, one from the close and one from the refused show.
    EXPECT_EQ(rig->net().rewardedLoads(), 3) << "the close and the refused show each reload";
}

INSTANTIATE_TEST_SUITE_P(Threads, RewardedVideoTest, ::testing::ValuesIn(kBothThreads), threadParamName);

}  // namespace
}  // namespace mr::ads::test
