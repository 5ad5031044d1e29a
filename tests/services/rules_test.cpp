// The facade's rules across placements: the interstitial time gate, ads removal, the rating
// trigger, the rewarded-interstitial offer, focus changes, scene tracking and the log switch.
#include "engine/prefs/Preferences.h"
#include "tests/services/FacadeRig.h"

#include <gtest/gtest.h>

namespace mr::services::test {
namespace {

// The gate compares strictly: the elapsed seconds must be greater than the interval. With an
// interval of 30, an elapsed time of 30'000'000 microseconds is 30 s and is refused, while
// 30'001'000 is 30.001 s and opens it. An interval of 0 still refuses at zero elapsed time and
// opens after one microsecond.
TEST(TimeGate, ExactlyTheIntervalIsRefusedAndJustAboveIsOpen) {
    // The interval is in seconds and the elapsed time in microseconds; the logged line shows both
    // in seconds, so 1 microsecond appears as 1e-06.
    struct Case {
        std::int32_t interval;
        std::int64_t elapsedMicros;
        bool open;
        const char* line;
    };
    const Case cases[] = {
        {30, 30'000'000, false, "Vorn: LastAdShow Time: 30/30"},
        {30, 30'001'000, true, "Vorn: LastAdShow Time: 30.001/30"},
        {30, 29'999'000, false, "Vorn: LastAdShow Time: 29.999/30"},
        {0, 1, true, "Vorn: LastAdShow Time: 1e-06/0"},
        {0, 0, false, "Vorn: LastAdShow Time: 0/0"},
    };
    FacadeRig rig;
    rig.frames(1);
    VornUtility& u = rig.facade();
    for (const Case& c : cases) {
        u.adTimerInter = c.interval;
        // The last showing is placed backwards from the present clock, and no frame runs before
        // the check, so the elapsed time is exactly the one in the row.
        u.lastAdShownTime.store(UtcTime{u.utcNow().micros - c.elapsedMicros});
        EXPECT_EQ(u.canShowInterBecauseOfTimeCheck(), c.open) << c.line;
        EXPECT_EQ(rig.lines().back(), c.line);
    }
}

TEST(TimeGate, StartsShutForTheIntervalAfterTheLayerIsCreated) {
    RigOptions options;
    // The ads SDK is kept from answering so that the wait is measured from the creation of the
    // layer alone.
    options.scenario.ads.init.answer = false;
    options.scenario.remote.dependencies = sdk::DependencyStatus::UnavailableOther;  // no remote values move the reference point
    FacadeRig rig(options);
    VornUtility& u = rig.facade();
    // At sixty frames a second this is about 29 s, and the 120 frames below bring it to about 31
    // s, so the two checks lie on either side of the default interval.
    rig.frames(60 * 29);
    EXPECT_FALSE(u.canShowInterBecauseOfTimeCheck());
    rig.frames(60 * 2);
    EXPECT_TRUE(u.canShowInterBecauseOfTimeCheck());
}

TEST(AdsRemoval, IsAppliedOnTheNextFrameAndStored) {
    FacadeRig rig;
    rig.frames(1);
    // Calls recorded while starting are dropped, so the exact comparisons below see only what the
    // removal causes.
    rig.managerCalls().clear();
    rig.facade().removeAds();
    // removeAds() only leaves a request; the flag, the hiding of both banners and the stored value
    // follow together on the next frame, so code that reads the flag in the same frame still sees
    // false.
    EXPECT_FALSE(rig.facade()._areAdsRemoved.load());
    EXPECT_TRUE(rig.managerCalls().empty());
    rig.frames(1);
    EXPECT_EQ(rig.managerCalls(), (Calls{"hideBanner", "hideBigBanner"}));
    EXPECT_TRUE(rig.facade()._areAdsRemoved.load());
    EXPECT_EQ(rig.engine().prefs().GetInt("RemoveAds", 0), 1);
    EXPECT_TRUE(rig.facade().areAdsRemoved());
    rig.frames(1);
    EXPECT_EQ(rig.managerCalls().size(), 2u) << "applied once";
}

TEST(RatingTrigger, EachRefusalHasItsLineAndOnlyTheMatchingLevelOpensTheDialog) {
    // In each refused row only one condition fails: the disabled row has an unrated user and the
    // matching level 5, and the rated row has the matching level too. The logged line therefore
    // names the condition that really stopped it.
    struct Case {
        const char* name;
        bool enabled;
        int reviewed;
        int level;
        const char* line;
        bool opens;
    };
    const Case cases[] = {
        {"disabled", false, 0, 5, "Vorn: Review System is Disabled.", false},
        {"already rated", true, 1, 5, "Vorn: Cannot Show Review, Already done by User.", false},
        {"another level", true, 0, 4, "Vorn: Level Not Matched.Rating Dialog will not be shown.", false},
        {"matching level", true, 0, 5, "Vorn: Level Matched.Trying to Show Rating Dialog", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps the stored rating, the log and an opened dialog from
        // reaching the next one.
        FacadeRig rig;
        rig.frames(1);
        rig.review()->EnableInAppReview = c.enabled;
        rig.facade().UserReviewLevelNo = 5;
        rig.facade().setUserReviewValue(c.reviewed);
        rig.facade().ShowRateUsDialog(c.level);
        EXPECT_EQ(rig.lines().back(), c.line);
        // This line is written as soon as the enabled check passes, so it also appears in the
        // cases that are refused afterwards for the rating or the level.
        EXPECT_EQ(rig.hasLine("Vorn: Review System is Enabled. Starting Review Logic."), c.enabled);
        EXPECT_EQ(rig.rateUsDialog()->activeSelf(), c.opens);
    }
}

TEST(RatingTrigger, TheStoreReviewRequestIsLaunchedOnTheNextFrame) {
    FacadeRig rig;
    rig.frames(1);
    rig.managerCalls().clear();
    rig.facade().openReviewDialogByGoogle();
    EXPECT_TRUE(rig.managerCalls().empty());
    rig.frames(2);
    EXPECT_EQ(rig.managerCalls(), (Calls{"ReviewFlow"}));
    // Asking for the store review does not mark the user as having reviewed; the stored value
    // changes only through setUserReviewValue().
    EXPECT_EQ(rig.facade().getUserReviewValue(), 0);
    rig.facade().setUserReviewValue(1);
    EXPECT_EQ(rig.engine().prefs().GetInt("userhasreviewed", 0), 1);
}

TEST(RewardedInterOffer, OpensThePanelOnlyWithAShowableAdElseMayFallBackToAnInterstitial) {
    FacadeRig rig;
    rig.frames(1);
    int rewards = 0;
    rig.managerCalls().clear();
    // The last argument permits the interstitial fallback. No rewarded interstitial can be shown
    // yet, so true asks for an ordinary interstitial and false, further down, does nothing; the
    // panel stays closed either way.
    rig.facade().ShowRewardedInterStitialHandler([&rewards] { ++rewards; }, "Double coins?", true);
    EXPECT_EQ(rig.managerCalls(), (Calls{"ShowInterestitial()"}));
    EXPECT_FALSE(rig.panel()->gameObject().activeSelf());

    rig.managerCalls().clear();
    rig.facade().ShowRewardedInterStitialHandler([&rewards] { ++rewards; }, "Double coins?", false);
    EXPECT_TRUE(rig.managerCalls().empty());

    // Once an ad is available the panel opens even with the fallback forbidden, and it holds the
    // caller's reward function until that is invoked.
    rig.rewardedInter()->available = true;
    rig.facade().ShowRewardedInterStitialHandler([&rewards] { ++rewards; }, "Double coins?", false);
    EXPECT_TRUE(rig.panel()->gameObject().activeSelf());
    EXPECT_FALSE(rig.panel()->NothankAd);
    ASSERT_TRUE(rig.panel()->Reward);
    rig.panel()->Reward();
    // The count covers all three offers, so a total of 1 also shows that the two offers without a
    // panel gave no reward, and that opening the panel alone gives none.
    EXPECT_EQ(rewards, 1);
}

TEST(FocusAndScenes, FocusLinesAskTheAppOpenManagerAndSceneLoadsAreTracked) {
    FacadeRig rig;
    rig.frames(1);
    rig.managerCalls().clear();
    rig.engine().setApplicationFocus(false);
    rig.engine().setApplicationFocus(true);
    EXPECT_TRUE(rig.hasLine("Vorn: The App is in Bckground"));
    EXPECT_TRUE(rig.hasLine("Vorn: The App is No Longer in Bckground"));
    // Two focus changes were made but a single call is recorded, so only one of them asks for an
    // app-open ad while both write their line.
    EXPECT_EQ(rig.managerCalls(), (Calls{"checkForOpenAdsOnStateChanged(true)"}));

    EXPECT_EQ(rig.facade().currentActiveSceneName, "Splash");
    rig.engine().scenes().LoadScene("Menu");
    // The load is not finished when LoadScene() returns; frames have to pass before the tracked
    // name can change.
    rig.frames(2);
    EXPECT_EQ(rig.facade().currentActiveSceneName, "Menu") << "the services object survives the load";
}

// The notice belongs to the facade's lifetime and not to each switch-off: "two" is replaced by the
// notice, "three" vanishes, "four" is written after switching back on, and "five" vanishes without
// a second notice.
TEST(LogSwitch, LinesCarryThePrefixAndTheOffNoticeIsWrittenOnce) {
    FacadeRig rig;
    VornUtility& u = rig.facade();
    u.log("one");
    u.EnableLogs.store(false);
    u.log("two");
    u.log("three");
    u.EnableLogs.store(true);
    u.log("four");
    u.EnableLogs.store(false);
    u.log("five");
    std::vector<std::string> vorn;
    for (const auto& line : rig.lines()) {
        // The facade's own start lines are left out so that the list can be compared exactly with
        // what this test logged.
        if (line.starts_with("Vorn: ") && line != "Vorn: Start Method Called." && !line.starts_with("Vorn: Today")) vorn.push_back(line);
    }
    EXPECT_EQ(vorn, (std::vector<std::string>{"Vorn: one", "Vorn: All Logs are Disabled", "Vorn: four"}));
}

}  // namespace
}  // namespace mr::services::test
