// The whole start-up with every SDK callback on a worker thread: consent with a shown form,
// remote configuration, the ads SDK start with its first loads, and events sent by a placement
// from an SDK callback while the frame loop reads the shared state. Run under ThreadSanitizer.
#include "services/VornFirebase.h"
#include "tests/services/FacadeRig.h"

#include <gtest/gtest.h>

#include <thread>

namespace mr::services::test {
namespace {

TEST(WorkerThreadStartup, ReachesTheSameStateAsOnTheMainThread) {
    auto run = [](bool worker) {
        RigOptions options;
        options.scenario.thread = worker ? sdk::CallbackThread::Worker : sdk::CallbackThread::Main;
        options.scenario.consent.form_available = true;
        options.scenario.consent.status = sdk::ConsentStatus::Required;
        options.scenario.remote.values = {{"SDK_adTimerInter", 45}, {"UserReviewLevelNo", 2}};
        options.configure = [](VornUtility& u) { u.EnableBannerOnInit = true; };
        auto rig = std::make_unique<FacadeRig>(options);
        rig->frames(1);
        rig->facade().initVornUtility(standardBannerSize(), kBottomPosition, false);
        rig->frames(20);
        return rig;
    };
    auto main = run(false);
    auto worker = run(true);
    for (FacadeRig* rig : {main.get(), worker.get()}) {
        VornUtility& u = rig->facade();
        EXPECT_TRUE(u.isSDKInitialized());
        EXPECT_EQ(u.adTimerInter, 45);
        EXPECT_EQ(u.UserReviewLevelNo, 2);
        EXPECT_TRUE(VornFirebase::Instance(rig->engine()).canUseFirebase());
        EXPECT_TRUE(rig->openAds()->CallFromFirebase_StartOpenAdFuntionality.load());
        EXPECT_TRUE(rig->hasLine("Vorn: No Error in OnShowForm "));
        EXPECT_TRUE(rig->hasLine("Vorn: Ads SDK Initialized"));
        EXPECT_EQ(rig->sdks().count("remote.dependencies"), 1);
    }
    EXPECT_EQ(main->managerCalls(), worker->managerCalls());
}

TEST(WorkerThreadStartup, PlacementCallbacksOnAWorkerWriteTheSharedStateSafely) {
    RigOptions options;
    options.scenario.thread = sdk::CallbackThread::Worker;
    FacadeRig rig(options);
    rig.frames(10);
    VornUtility& u = rig.facade();
    // What a placement's opened and closed events do where they run.
    for (int i = 0; i < 20; ++i) {
        std::thread sdkThread([&u] {
            u.setLastAdShownTimeToNow();
            u.AdShowingAtTheMoment.store(true);
            u.logSimpleEvent("InterestitialShown");
            u.log("Interstitial opened");
            u.AdShowingAtTheMoment.store(false);
        });
        u.canShowInterBecauseOfTimeCheck();
        u.log("frame");
        sdkThread.join();
        rig.frames(1);
    }
    EXPECT_FALSE(u.AdShowingAtTheMoment.load());
    EXPECT_EQ(rig.countLines("Vorn: FBEvent Loged: InterestitialShown"), 20);
}

}  // namespace
}  // namespace mr::services::test

namespace mr::services::test {
namespace {

// The same start-up against the sandbox back end, as the game runs it, on both threads.
TEST(WorkerThreadStartup, AgainstTheSandboxConsentRemoteValuesAndTheAdsStartAllLand) {
    for (const char* thread : {"main", "worker"}) {
        SCOPED_TRACE(thread);
        RigOptions options;
        options.sandboxScenario = nlohmann::json{
            {"thread", thread},
            {"consent", {{"form_available", true}, {"status", "required"}}},
            {"remote", {{"values", {{"SDK_adTimerInter", 45}, {"UserReviewLevelNo", 4}}}}}};
        options.configure = [](VornUtility& u) { u.EnableBannerOnInit = true; };
        FacadeRig rig(options);
        rig.frames(1);
        rig.facade().initVornUtility(standardBannerSize(), kBottomPosition, false);
        rig.frames(120);
        VornUtility& u = rig.facade();
        EXPECT_TRUE(u.isSDKInitialized());
        EXPECT_EQ(u.adTimerInter, 45);
        EXPECT_EQ(u.UserReviewLevelNo, 4);
        EXPECT_TRUE(rig.hasLine("Vorn: No Error in OnShowForm "));
        EXPECT_TRUE(rig.hasLine("Vorn: Firebase is ready"));
        EXPECT_TRUE(rig.openAds()->CallFromFirebase_StartOpenAdFuntionality.load());
        EXPECT_EQ(rig.managerCalls(), (Calls{"loadData", "ShowBanner(320x50,1,false)", "loadInterestitials", "loadRewardedVideoAds"}));
        u.logSimpleEvent("InterestitialShown");
        EXPECT_TRUE(rig.hasLine("Vorn: FBEvent Loged: InterestitialShown"));
    }
}

}  // namespace
}  // namespace mr::services::test
