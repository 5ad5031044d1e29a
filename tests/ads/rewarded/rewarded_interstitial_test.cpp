// Rewarded interstitial: load outcomes, the five events, and which of the caller's three callbacks
// each way a show ends reaches (once, on the frame loop), with SDK callbacks on the main thread
// and on a worker.
#include "tests/ads/AdsRig.h"

#include <gtest/gtest.h>

namespace mr::ads::test {
namespace {

// Drives the rewarded interstitial through a fake ad network: a test answers the pending load,
// shows the ad through the facade, raises the ad's events and runs frames so that their effects
// reach the game. The fixture holds the rig and three counters, one for each callback a caller can
// give, so a callback that runs twice shows as 2. The thread parameter decides where the network
// delivers events. A show needs an earlier answered load to have an ad, and a close starts the
// next load.
class RewardedInterTest : public ::testing::TestWithParam<sdk::CallbackThread> {
public:  // the case tables play through a reference to the fixture
    void SetUp() override {
        rig = std::make_unique<AdsRig>(
            AdsRigOptions{.thread = GetParam(), .configure = [](services::VornUtility& f) { f.EnableRewardedInterestitial = true; }});
        rig->startAdsSdk();  // the SDK start loads the first one, the placement being on
        // CallerTable calls SetUp again for each row on the same fixture, so counts left by one
        // row would otherwise add to the next.
        completed = notCompleted = failed = 0;
    }

    std::shared_ptr<FakeRewardedInter> loaded(Fill fill = Fill::Ad) {
        auto ad = rig->net().completeRewardedInter(fill);
        rig->frames();
        return ad;
    }
    // Hands the event to the network, which raises it on the thread under test, then runs frames,
    // because the caller's callbacks run on the frame loop and not inside the event.
    void raise(std::function<void()> event) {
        rig->net().deliver(std::move(event));
        rig->frames();
    }
    void reward(const std::shared_ptr<FakeRewardedInter>& ad) {
        raise([ad] { ad->rewardCallback(sdk::Reward{}); });
    }
    void close(const std::shared_ptr<FakeRewardedInter>& ad) {
        raise([ad] { ad->onAdFullScreenContentClosed.raise(); });
    }
    void show() {
        rig->facade().showRewardedIntertitial([this] { ++completed; }, [this] { ++notCompleted; }, [this] { ++failed; });
    }
    VornRewardedInterestitial& manager() { return rig->rewardedInter(); }

    std::unique_ptr<AdsRig> rig;
    int completed = 0;
    int notCompleted = 0;
    int failed = 0;
};

TEST_P(RewardedInterTest, LoadOutcomes) {
    EXPECT_EQ(rig->net().rewardedInterLoads(), 1);
    const std::size_t from = rig->mark();
    auto first = loaded();
    EXPECT_TRUE(manager().isRewardedIntertitialAvailable());
    // Asks for another load while an ad is held, so the two bad answers that follow have something
    // they could wrongly replace.
    manager().loadRewardedInterestitial();
    loaded(Fill::Error);
    EXPECT_TRUE(rig->has("Vorn: Error in Loading adLoadCallback: No fill", from));
    EXPECT_EQ(manager().rewardedInterstitialAd, first) << "the held ad stays held after a failed load";
    manager().loadRewardedInterestitial();
    loaded(Fill::Empty);
    EXPECT_EQ(manager().rewardedInterstitialAd, first) << "an empty answer keeps it too";
    EXPECT_EQ(rig->net().pendingRewardedInters(), 0) << "no retry";
}

TEST_P(RewardedInterTest, EventsOfAShownAd) {
    auto ad = loaded();
    rig->facade().isDay0.store(true);
    show();
    ASSERT_EQ(ad->shows, 1);
    raise([ad] { ad->onAdFullScreenContentOpened.raise(); });
    EXPECT_TRUE(rig->has("Vorn: Rewarded interstitial ad has presented."));
    EXPECT_TRUE(rig->facade().AdShowingAtTheMoment.load());
    EXPECT_EQ(rig->events("RewardedInterShown"), 1);
    raise([ad] { ad->onAdPaid.raise(sdk::AdValue{"USD", 5}); });
    EXPECT_TRUE(rig->has("Vorn: Rewarded interstitial ad has received a paid event."));
    EXPECT_EQ(rig->events("D0_RewardInter_Imp"), 1);
    raise([ad] { ad->onAdClicked.raise(); });
    EXPECT_EQ(rig->events("RewardedInterClicked"), 1);
    raise([ad] { ad->onAdFullScreenContentFailed.raise(sdk::AdError{1, "busy"}); });
    EXPECT_TRUE(rig->has("Vorn: Rewarded interstitial ad has failed to present. busy"));
    EXPECT_TRUE(rig->facade().AdShowingAtTheMoment.load()) << "a failure to present leaves it";
    // Counted after the failure to present and just before the close, so the one extra load
    // expected below belongs to the close alone.
    const int loads = rig->net().rewardedInterLoads();
    close(ad);
    EXPECT_TRUE(rig->has("Vorn: Rewarded interstitial ad has dismissed presentation."));
    EXPECT_FALSE(rig->facade().AdShowingAtTheMoment.load());
    EXPECT_EQ(rig->net().rewardedInterLoads(), loads + 1);
    EXPECT_EQ(manager().rewardedInterstitialAd, ad) << "the spent ad stays held until the reload answers";
    EXPECT_FALSE(rig->facade().isRewardedInterestitialAvailble());
}

// Plays each way a show can end on a rig of its own, then compares the three counters and, where a
// row names one, the log line, which must be written exactly once.
TEST_P(RewardedInterTest, CallerTable) {
    struct Case {
        const char* name;
        std::function<void(RewardedInterTest&)> play;
        int completed, notCompleted, failed;
        const char* line;
    };
    const Case cases[] = {
        {"reward granted, ad closed",
         [](RewardedInterTest& t) {
             auto ad = t.loaded();
             t.show();
             t.reward(ad);
             t.close(ad);
         },
         1, 0, 0, nullptr},
        {"closed before the reward",
         [](RewardedInterTest& t) {
             auto ad = t.loaded();
             t.show();
             t.close(ad);
         },
         0, 1, 0, nullptr},
        {"no ad held",
         [](RewardedInterTest& t) {
             t.loaded(Fill::Error);
             t.show();
             // The failure is only noted during show: the counter is still 0 here and reaches 1 in
             // the frames the loop runs after the play.
             EXPECT_EQ(t.failed, 0) << "not before the next frame";
         },
         0, 0, 1, "Vorn: rewardedInterstitialAd is Null"},
        {"fails to present",
         [](RewardedInterTest& t) {
             auto ad = t.loaded();
             t.show();
             // A failure to present reaches none of the three callbacks, so a caller learns
             // nothing from it until some later event.
             t.raise([ad] { ad->onAdFullScreenContentFailed.raise(sdk::AdError{1, "busy"}); });
         },
         0, 0, 0, nullptr},
        {"switch off",
         [](RewardedInterTest& t) {
             t.loaded();
             t.rig->facade().EnableRewardedInterestitial = false;
             t.show();
             // The switch is checked after the callbacks are stored, so they stay behind although
             // nothing is shown. In the next row the SDK check refuses before storing, and the
             // completed callback is empty.
             EXPECT_TRUE(t.manager().rewardedInterCompletedCallBack);
             EXPECT_TRUE(t.manager().rewardedInterNotCompletedCallBack);
         },
         0, 0, 0, "Vorn: Rewarded Intertitial is disabled or SDK not Initiailized. Returning."},
        {"SDK not started",
         [](RewardedInterTest& t) {
             t.loaded();
             t.rig->facade().AdsSDKInitialized.store(false);
             t.show();
             EXPECT_FALSE(t.manager().rewardedInterCompletedCallBack);
         },
         0, 0, 0, "Vorn: SDK is not Initialized. Make sure you have called init funtion."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Marked after SetUp, so lines written while the SDK starts do not count towards the row's
        // expected one.
        const std::size_t from = rig->mark();
        c.play(*this);
        rig->frames(3);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(notCompleted, c.notCompleted);
        EXPECT_EQ(failed, c.failed);
        if (c.line) {
            EXPECT_EQ(rig->count(c.line, from), 1);
        }
    }
}

// A reward with an empty completed callback stays noted for the next close.
TEST_P(RewardedInterTest, RewardWithoutCallbackCarriesToTheNextClose) {
    auto first = loaded();
    rig->facade().showRewardedIntertitial(
        nullptr, [this] { ++notCompleted; }, nullptr);
    reward(first);
    close(first);
    EXPECT_TRUE(rig->has("Vorn: Rewarded Inter Ad is not completed or callback is Null."));
    // The reward raised this flag, and the close had no callback to pay, so it stays up. The
    // second show stores a callback and its close finds the flag still raised: completed becomes 1
    // without a second reward.
    EXPECT_TRUE(manager().rewardedInterAdCompleted.load());
    EXPECT_EQ(notCompleted, 0);
    auto second = loaded();
    show();
    close(second);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(notCompleted, 0);
}

// A close and a show without an ad handled in the same frame: both callbacks run in that frame.
TEST_P(RewardedInterTest, CloseAndShowWithoutAnAdInOneFrame) {
    auto ad = loaded();
    show();
    reward(ad);
    // Uses deliver and not raise, since raise would run a frame at once and settle the close
    // before the posted show is queued.
    rig->net().deliver([ad] { ad->onAdFullScreenContentClosed.raise(); });
    rig->engine().mainThread().post([this] {
        // Dropping the held ad makes the show below take its no-ad path, so the frame has a
        // completed close and a failed show to report together.
        manager().rewardedInterstitialAd.reset();
        show();
    });
    rig->frames();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(rig->count("Vorn: Rewarded Inter Ad is not completed or callback is Null."), 0);
    EXPECT_FALSE(manager().AdFailedtoShow.load());
}

INSTANTIATE_TEST_SUITE_P(Threads, RewardedInterTest, ::testing::ValuesIn(kBothThreads), threadParamName);

}  // namespace
}  // namespace mr::ads::test
