// App-open ads: the start-up on the first scene (decision, wait, load, show over the scene change),
// the load outcomes, availability, the foreground rule on a return of focus, the handlers; and the
// start-up chain beside the splash loader, which must open the menu once.
#include "tests/ads/AdsRig.h"

#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace mr::ads::test {
namespace {

// Tests begin on the splash scene with the ads SDK not started, since the app-open chain runs
// ahead of it. Start-up tests set the remote signal and follow the chain to the menu; the rest use
// heldOffTheFirstScene() to get an ad without that chain. Showing takes several steps: a call
// prepares it, a frame raises the cover, and the ad appears after a short delay.
class OpenAdsTest : public ::testing::TestWithParam<sdk::CallbackThread> {
protected:
    void SetUp() override { make(); }
    // Replaces the rig, so a test can call it again for other options or for each case in a loop.
    // The thread is always overwritten with the test parameter; callers set only the remaining
    // options.
    void make(AdsRigOptions options = {}) {
        options.thread = GetParam();
        rig = std::make_unique<AdsRig>(std::move(options));
        rig->frames();  // the components' first frame
    }
    // What remote configuration does once its values are applied.
    void signal() {
        // Setting the flag starts nothing by itself; the manager picks it up in the frame that
        // follows.
        rig->openAds().CallFromFirebase_StartOpenAdFuntionality.store(true);
        rig->frames();
    }
    // App-open handlers are attached when a show is prepared, not at the load, so an event raised
    // before showOpenAds() reaches nobody.
    void raise(const std::shared_ptr<FakeAppOpen>& ad, void (*event)(FakeAppOpen&)) {
        rig->net().deliver([ad, event] { event(*ad); });
        rig->frames();
    }
    static void opened(FakeAppOpen& ad) { ad.onAdFullScreenContentOpened.raise(); }
    static void closed(FakeAppOpen& ad) { ad.onAdFullScreenContentClosed.raise(); }
    // Leaves the first scene, then loads an ad and lets it arrive: held, not shown.
    std::shared_ptr<FakeAppOpen> heldOffTheFirstScene() {
        // An ad arriving on the first scene during start-up would be shown straight away; from the
        // menu it is merely stored. The scene has to change before the load is answered.
        rig->engine().scenes().LoadScene("Menu");
        rig->frames();
        rig->openAds().LoadOpenAds();
        auto ad = rig->net().completeAppOpen(Fill::Ad);
        rig->frames();
        EXPECT_EQ(rig->openAds().Openad, ad);
        return ad;
    }

    std::unique_ptr<AdsRig> rig;
};

TEST_P(OpenAdsTest, OpenAdsOffOnTheFirstSceneOpenTheMenuInTheSameStep) {
    // The configuration is applied before the first frame, so the manager never sees open ads
    // enabled.
    make({.configure = [](services::VornUtility& f) { f.EnableOpenAds = false; }});
    const std::size_t from = rig->mark();
    signal();
    EXPECT_TRUE(rig->has("Vorn: Open Ads are disabled. Cannot Show.", from));
    EXPECT_TRUE(rig->engine().scenes().loadPending(1)) << "the menu is on its way after the signal's frame";
    rig->frames(2);
    EXPECT_EQ(rig->sceneName(), "Menu");
    EXPECT_EQ(rig->menuLoads(), 1);
    EXPECT_EQ(rig->net().appOpenLoads(), 0);
    // Eight seconds outlast the wait for an ad, which is about seven. Its end must not load the
    // menu a second time.
    rig->advance(8);
    EXPECT_EQ(rig->menuLoads(), 1) << "the wait ended off the first scene";
}

TEST_P(OpenAdsTest, NoLoadWithinTheWaitOpensTheMenuWithoutAnAd) {
    const std::size_t from = rig->mark();
    signal();
    EXPECT_TRUE(rig->has("Vorn: Call sent to load OpenAds.", from));
    EXPECT_TRUE(rig->has("Vorn: Loading Open Ads. ", from)) << "the load starts in the signal's frame";
    ASSERT_EQ(rig->net().appOpenLoads(), 1);
    EXPECT_EQ(rig->net().appOpenRequests()[0].unit, "open-unit");
    EXPECT_EQ(rig->net().appOpenRequests()[0].orientation, rig->engine().screen().orientation);

    // 6.9 s is still inside the wait and the extra 0.2 s brings it to 7.1 s, which brackets a wait
    // of 7 s without depending on the exact frame.
    rig->advance(6.9);
    EXPECT_EQ(rig->sceneName(), "Splash");
    rig->advance(0.2);
    EXPECT_TRUE(rig->has("Vorn: Scene Switched after Waiting for Ad.", from));
    rig->frames(2);
    EXPECT_EQ(rig->sceneName(), "Menu");

    // This answers the request sent in the signal's frame, which is still open although the app
    // has moved on to the menu.
    auto ad = rig->net().completeAppOpen(Fill::Ad);
    rig->frames(30);
    EXPECT_EQ(rig->openAds().Openad, ad) << "a late ad is only stored";
    EXPECT_EQ(ad->shows, 0);
    EXPECT_FALSE(rig->cover().activeSelf());
    EXPECT_EQ(rig->menuLoads(), 1);
}

TEST_P(OpenAdsTest, StartUpAdShowsOverTheSceneChangeAfterAFifthOfASecondOfRealTime) {
    signal();
    auto ad = rig->net().completeAppOpen(Fill::Ad);
    // A paused game does not hold the show back: the delay is real time.
    rig->engine().time().setTimeScale(0.0f);
    rig->frames();
    EXPECT_TRUE(rig->cover().activeSelf());
    EXPECT_TRUE(rig->engine().scenes().loadPending(1)) << "the menu starts loading in the same frame";
    EXPECT_TRUE(rig->openAds().openAdIsShownOnceOnStart);
    // The delay is 0.2 s: nothing at 0.15 s, shown by 0.25 s. The menu is already open at the
    // first check, so the pending show has to survive the scene change.
    rig->advance(0.15);
    EXPECT_EQ(ad->shows, 0);
    EXPECT_EQ(rig->sceneName(), "Menu");
    EXPECT_TRUE(rig->cover().activeSelf()) << "the cover stays up across the scene change";
    rig->advance(0.1);
    EXPECT_EQ(ad->shows, 1);
    EXPECT_TRUE(rig->has("Vorn: Test OpenAdInternal"));
    rig->engine().time().setTimeScale(1.0f);

    raise(ad, opened);
    EXPECT_TRUE(rig->openAds().isShowingOpenAd.load());
    EXPECT_TRUE(rig->has("Vorn: Displayed app open ad"));
    EXPECT_FALSE(rig->facade().AdShowingAtTheMoment.load()) << "app-open ads leave that flag alone";
    // Taken after the opening, with ten frames before the close, so that the later time must come
    // from the close handler.
    const UtcTime before = rig->facade().lastAdShownTime.load();
    rig->frames(10);
    raise(ad, closed);
    EXPECT_TRUE(rig->has("Vorn: Closed app open ad"));
    EXPECT_FALSE(rig->openAds().Openad);
    EXPECT_FALSE(rig->openAds().isShowingOpenAd.load());
    EXPECT_GT(rig->facade().lastAdShownTime.load(), before);
    EXPECT_FALSE(rig->cover().activeSelf()) << "hidden in the frame that took the close";
    // One request from the signal and one from the close. The reload depends on
    // ShowMultipleOpenAds, unlike the one after a failed presentation.
    EXPECT_EQ(rig->net().appOpenLoads(), 2) << "several open ads allowed: reload";

    // The reloaded ad arrives in the menu with openAdIsShownOnceOnStart already set, so it waits
    // for a request or a return of focus.
    auto next = rig->net().completeAppOpen(Fill::Ad);
    rig->frames(30);
    EXPECT_EQ(next->shows, 0) << "the start-up show happens once";
    EXPECT_EQ(rig->menuLoads(), 1);
}

TEST_P(OpenAdsTest, FailedLoadRetriesUntilTheSdkHasStartedThenMovesOn) {
    const std::size_t from = rig->mark();
    signal();
    rig->net().completeAppOpen(Fill::Error, "Network error");
    rig->frames();
    EXPECT_TRUE(rig->has("Vorn: Failed to load the open ad. (reason: Network error) ", from));
    // The previous frame took in the failure; the retry needs this further one, which brings the
    // requests from 1 to 2.
    rig->frames();
    EXPECT_EQ(rig->net().appOpenLoads(), 2) << "retried from the next frame on while the SDK has not started";
    EXPECT_EQ(rig->sceneName(), "Splash");

    // The second request is still open when the SDK starts, so the state at the time of the answer
    // decides: this failure is not retried and the chain goes on to the menu.
    rig->startAdsSdk();
    rig->net().completeAppOpen(Fill::Empty);
    rig->frames(3);
    // An empty answer carries no error, so the manager puts in a reason of its own.
    EXPECT_TRUE(rig->has("Vorn: Failed to load the open ad. (reason: no ad was returned) ", from));
    EXPECT_EQ(rig->net().appOpenLoads(), 2) << "no retry once the SDK has started";
    EXPECT_EQ(rig->sceneName(), "Menu");
    EXPECT_EQ(rig->menuLoads(), 1);
}

// Focus comes back to the window: the engine's focus event reaches the facade, which asks the
// manager. The pacing is the fixed 30 s, strictly more.
TEST_P(OpenAdsTest, ForegroundRule) {
    struct Case {
        const char* name;
        double secondsSinceLastAd;
        bool fullScreenAdUp;
        const char* line;
    };
    // The summary's first three values are ShowMultipleOpenAds, whether more than 30 s have
    // passed, and whether no full-screen ad is up. At exactly 30 s the second is False because the
    // comparison is strict; with an interstitial up after 45 s only the third is False.
    const Case cases[] = {
        {"exactly 30 s", 30.0, false, "Vorn: Cannot Show Open Ads on State Changed.True : False : True : True"},
        {"just above 30 s", 30.001, false, "Vorn: Showing OpenAd on State Changed."},
        {"an interstitial is up", 45.0, true, "Vorn: Cannot Show Open Ads on State Changed.True : True : False : True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        auto ad = heldOffTheFirstScene();
        // Larger than any age in the table, so a show at 30.001 s proves that this timer is not
        // consulted.
        rig->facade().adTimerInter = 120;  // the interstitials' timer plays no part
        rig->facade().AdShowingAtTheMoment.store(c.fullScreenAdUp);
        // No frame runs between storing this time and the return of focus, which keeps the age at
        // exactly the value in the table.
        rig->facade().lastAdShownTime.store(rig->now().plusSeconds(-c.secondsSinceLastAd));
        // Focus is taken away first so that setting it again is a real change.
        rig->engine().setApplicationFocus(false);
        const std::size_t from = rig->mark();
        rig->engine().setApplicationFocus(true);
        EXPECT_TRUE(rig->has("Vorn: The App is No Longer in Bckground", from));
        EXPECT_TRUE(rig->has(c.line, from));
        const bool shown = c.line == std::string("Vorn: Showing OpenAd on State Changed.");
        // Checked before any frame has run: the focus event only sets a flag, the next frame
        // raises the cover, and the ad follows 0.2 s later, within the 0.25 s advanced.
        EXPECT_EQ(rig->openAds().flg_showOpenAd.load(), shown);
        rig->frames();
        EXPECT_EQ(rig->cover().activeSelf(), shown);
        rig->advance(0.25);
        EXPECT_EQ(ad->shows, shown ? 1 : 0);
    }
}

TEST_P(OpenAdsTest, ForegroundRefusalNamesTheFirstSwitchThatIsOff) {
    auto ad = heldOffTheFirstScene();
    rig->facade().lastAdShownTime.store(rig->now().plusSeconds(-60));
    rig->openAds().ShowMultipleOpenAds = false;
    std::size_t from = rig->mark();
    // Called directly, with true for a return to the foreground, so the log holds this one
    // decision and nothing from the facade's focus handling.
    rig->openAds().checkForOpenAdsOnStateChanged(true);
    EXPECT_TRUE(rig->has("Vorn: Cannot Show Open Ads on State Changed.False : True : True : True", from));
    EXPECT_EQ(rig->count("Vorn: LastAdShow Time: 60", from), 1) << "evaluated once, for the summary";
    rig->openAds().ShowMultipleOpenAds = true;
    // This switch is not among the four values of the summary. The refusal therefore prints True
    // four times, and only the missing show tells that it is off.
    rig->openAds().showOpenAds3rdPartyDependancy = false;
    from = rig->mark();
    rig->openAds().checkForOpenAdsOnStateChanged(true);
    EXPECT_TRUE(rig->has("Vorn: Cannot Show Open Ads on State Changed.True : True : True : True", from));
    rig->frames();
    EXPECT_EQ(ad->shows, 0);
}

TEST_P(OpenAdsTest, AnAdFourHoursOldIsNeitherShownNorReloaded) {
    auto ad = heldOffTheFirstScene();
    // Exactly four hours, 14400 s, already counts as too old: an ad is usable only while it is
    // younger than that.
    rig->openAds().loadTime.store(rig->now().plusSeconds(-4 * 3600));
    const int loads = rig->net().appOpenLoads();
    const std::size_t from = rig->mark();
    rig->openAds().showOpenAds();
    // The whole list is compared, so the call must end at the availability check, before the line
    // that announces a show and before any cover is raised.
    EXPECT_EQ(rig->lines(from), (std::vector<std::string>{"Vorn: IsOpenAdAvailable Values: 4", "Vorn: OpenAd is not Null.",
                                                          "Vorn: Open Ad is not Available at the moment."}));
    rig->advance(1);
    EXPECT_EQ(ad->shows, 0);
    EXPECT_EQ(rig->net().appOpenLoads(), loads);
    EXPECT_FALSE(rig->cover().activeSelf());
    EXPECT_EQ(rig->openAds().Openad, ad) << "it stays held";
}

TEST_P(OpenAdsTest, SecondShowWhileOneIsOnScreen) {
    auto ad = heldOffTheFirstScene();
    rig->openAds().showOpenAds();
    rig->advance(0.25);
    raise(ad, opened);
    ASSERT_TRUE(rig->openAds().isShowingOpenAd.load());
    const std::size_t from = rig->mark();
    // The call is turned away before it attaches handlers or starts another delay, which is why
    // the ad still has one close handler and one show.
    rig->openAds().showOpenAds();
    EXPECT_TRUE(rig->has("Vorn: Open Ad Show call Started.", from));
    EXPECT_TRUE(rig->has("Vorn: Open Ad Not Available, Already Showing. Returning.", from));
    rig->advance(0.25);
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(ad->onAdFullScreenContentClosed.size(), 1u) << "each handler is on the ad once";
}

TEST_P(OpenAdsTest, CoverComesDownWhenTheDelayedShowFindsNothing) {
    auto ad = heldOffTheFirstScene();
    rig->openAds().showOpenAds();
    rig->openAds().showOpenAds();  // a second preparation before the first show: handlers once
    EXPECT_EQ(ad->onAdFullScreenContentClosed.size(), 1u);
    // Destroyed after the show was prepared but before the delay ends. The cover still goes up,
    // and the ad is tested again only when it is due.
    ad->destroy();
    rig->frames();
    EXPECT_TRUE(rig->cover().activeSelf());
    const std::size_t from = rig->mark();
    rig->advance(0.25);
    EXPECT_TRUE(rig->has("Vorn: Cannot Show OpenAd, Either its Null of Its Not Loaded.", from));
    // No closed or failed event will come from an ad that was never shown, so the delayed show has
    // to lower the cover itself.
    EXPECT_FALSE(rig->cover().activeSelf());
}

TEST_P(OpenAdsTest, FailedPresentationDropsTheAdAndReloads) {
    // Switched off so that the reload below cannot be mistaken for the one that follows a close.
    rig->openAds().ShowMultipleOpenAds = false;
    auto ad = heldOffTheFirstScene();
    rig->openAds().showOpenAds();
    rig->advance(0.25);
    const int loads = rig->net().appOpenLoads();
    raise(ad, [](FakeAppOpen& a) { a.onAdFullScreenContentFailed.raise(sdk::AdError{1, "Ad expired"}); });
    EXPECT_TRUE(rig->has("Vorn: Failed to present the ad (reason: Ad expired) "));
    // The manager lets go of an ad that failed to present, whereas the interstitial placement
    // keeps holding its own.
    EXPECT_FALSE(rig->openAds().Openad);
    EXPECT_FALSE(rig->cover().activeSelf());
    EXPECT_EQ(rig->net().appOpenLoads(), loads + 1) << "whatever ShowMultipleOpenAds says";
}

TEST_P(OpenAdsTest, PaidAndImpressionEvents) {
    auto ad = heldOffTheFirstScene();
    rig->startAdsSdk();  // analytics ready
    // These two payments come before any show and are lost. The loop ends with isDay0 set, so the
    // single payment after the show is the one that makes D0_OpenAd_Imp equal 1.
    for (bool day0 : {false, true}) {
        rig->facade().isDay0.store(day0);
        raise(ad, [](FakeAppOpen& a) { a.onAdPaid.raise(sdk::AdValue{"EUR", 350}); });
    }
    rig->openAds().showOpenAds();
    rig->advance(0.25);
    raise(ad, [](FakeAppOpen& a) { a.onAdImpressionRecorded.raise(); });
    EXPECT_EQ(rig->count("Vorn: Received paid event. (currency: EUR, value: 350 "), 0) << "handlers come with the show";
    raise(ad, [](FakeAppOpen& a) { a.onAdPaid.raise(sdk::AdValue{"EUR", 350}); });
    EXPECT_TRUE(rig->has("Vorn: Recorded ad impression"));
    EXPECT_EQ(rig->count("Vorn: Received paid event. (currency: EUR, value: 350 "), 1);
    EXPECT_EQ(rig->events("D0_OpenAd_Imp"), 1);
}

TEST_P(OpenAdsTest, AdsRemovedAtStartUp) {
    // Written to the preferences before the first frame, because that is when the facade copies
    // the value into its flag.
    make({.configure = [](services::VornUtility& f) { f.engine().prefs().SetInt("RemoveAds", 1); }});
    EXPECT_TRUE(rig->facade()._areAdsRemoved.load()) << "copied from the store in the first frame";
    const std::size_t from = rig->mark();
    signal();
    EXPECT_TRUE(rig->has("Vorn: Ads Are Removed.", from));
    rig->frames(2);
    EXPECT_EQ(rig->sceneName(), "Menu");
    rig->openAds().LoadOpenAds();
    rig->openAds().showOpenAds();
    // One refusal from the load and one from the show; the start-up chain logs a different line
    // and still opens the menu.
    EXPECT_EQ(rig->count("Vorn: Ads are removed. Returning.", from), 2);
    EXPECT_EQ(rig->net().appOpenLoads(), 0);
}

// Remote configuration never signals: the app-open start-up never begins, and the loader alone
// opens the menu.
TEST_P(OpenAdsTest, WithoutTheRemoteSignalTheLoaderAloneOpensTheMenu) {
    make({.loader = true});
    // Long enough for the loader to finish and for an app-open wait of 7 s to have run out, had
    // one been started.
    rig->advance(10);
    EXPECT_EQ(rig->sceneName(), "Menu");
    EXPECT_EQ(rig->menuLoads(), 1);
    EXPECT_TRUE(rig->facade().AdsSDKInitialized.load()) << "the loader started the ads SDK";
    EXPECT_EQ(rig->net().appOpenLoads(), 0);
    EXPECT_FALSE(rig->has("Vorn: Call sent to load OpenAds."));
    EXPECT_FALSE(rig->has("Vorn: Scene Switched after Waiting for Ad."));
    // An empty handle shows that the wait was never begun, not merely that it ended without a log
    // line.
    EXPECT_FALSE(rig->openAds().AdWaitRoutine);
}

// The loader and the app-open chain both head for the menu, in either order and in the same
// frame: it is built once and the services object survives.
TEST_P(OpenAdsTest, LoaderAndStartUpOpenTheMenuOnce) {
    struct Case {
        const char* name;
        int chainFramesAhead;  // frames between the chain's request and the loader's; negative: loader first
    };
    const Case cases[] = {{"same frame", 0}, {"chain a frame ahead", 1}, {"loader a frame ahead", -1}, {"loader far ahead", -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make({.loader = true});
        Image* bar = rig->engine().findByPath("SplashCanvas/Bar")->GetComponent<Image>();
        // Raises the flag that ends the start-up waiting, which gets the chain to its menu request
        // without playing through a load or the wait.
        auto chain = [this] { rig->openAds().flg_stopSceneWaitRoutines.store(true); };
        auto loader = [bar] { bar->setFillAmount(0.899f); };  // passes nine tenths in the next frame
        // With 1, the chain asks, one frame passes and the loader follows; with -30, the loader
        // goes first and the chain asks thirty frames later. With 0, both are set before any frame
        // runs, so one frame sees the two together.
        if (c.chainFramesAhead >= 0) {
            chain();
            for (int i = 0; i < c.chainFramesAhead; ++i) rig->frames();
            loader();
        } else {
            loader();
            for (int i = 0; i < -c.chainFramesAhead; ++i) rig->frames();
            chain();
        }
        rig->advance(1);
        EXPECT_EQ(rig->sceneName(), "Menu");
        EXPECT_EQ(rig->menuLoads(), 1);
        ASSERT_NE(rig->engine().findByPath("Services"), nullptr);
        // The menu must go on using the same services component; a second one would have lost the
        // state gathered during start-up.
        EXPECT_EQ(services::VornUtility::Instance(rig->engine()), &rig->facade());
        // The wait ending later finds the app off the first scene.
        rig->openAds().startSceneWaitRoutine();
        // Outlasts the 7 s wait started just above, so its end has been reached when the menu
        // loads are counted again.
        rig->advance(8);
        EXPECT_EQ(rig->menuLoads(), 1);
    }
}

// The manager's flags are set from SDK callbacks and read in frames, so both thread modes are
// needed to cover each path.
INSTANTIATE_TEST_SUITE_P(Threads, OpenAdsTest, ::testing::ValuesIn(kBothThreads), threadParamName);

}  // namespace
}  // namespace mr::ads::test
