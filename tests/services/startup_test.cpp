// The facade's first frame (day 0) and the ads SDK start through initVornUtility.
#include "engine/prefs/Preferences.h"
#include "tests/services/FacadeRig.h"

#include <gtest/gtest.h>

namespace mr::services::test {
namespace {

// One start of the app: the clock in UTC, the zone offset in minutes east of UTC, and what the
// start must decide and leave stored.
struct DayCase {
    const char* name;
    std::string utc;
    int tz;
    std::string stored;  // "FirstLaunchDate" before the start; "" for a first start
    bool day0;
    std::string storedAfter;
};

class DayZero : public ::testing::TestWithParam<DayCase> {};

// The date is written only on a first start. A later day compares as different but leaves the
// stored date alone, as in LaterLocalDate, where 2025-03-04 is still stored on 2025-03-05.
TEST_P(DayZero, ComparesTheStoredFirstLaunchWithTodaysLocalDate) {
    const DayCase& c = GetParam();
    RigOptions options;
    options.utc = c.utc;
    options.tzOffsetMinutes = c.tz;
    // For a first start the key is left out altogether instead of being stored as an empty text.
    if (!c.stored.empty()) options.storedTexts["FirstLaunchDate"] = c.stored;
    FacadeRig rig(options);
    // The comparison is part of the facade's first frame, so the flag, the log line and the stored
    // date are read after it.
    rig.frames(1);
    EXPECT_EQ(rig.facade().isDay0.load(), c.day0);
    EXPECT_EQ(rig.countLines(c.day0 ? "Vorn: Today is D0" : "Vorn: Today is Not D0"), 1);
    EXPECT_EQ(rig.engine().prefs().GetString("FirstLaunchDate", ""), c.storedAfter);
}

// The date used is that of UTC plus the offset. In the last case 23:30 plus 60 minutes is 00:30 on
// the next day, so 2025-03-05 is stored although the UTC date is still 2025-03-04. The row names
// become part of the test names, so they must be unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Starts, DayZero,
    ::testing::Values(DayCase{"FirstStart", "2025-03-04T10:00:00Z", 0, "", true, "2025-03-04"},
                      DayCase{"SameLocalDate", "2025-03-04T23:59:00Z", 0, "2025-03-04", true, "2025-03-04"},
                      DayCase{"LaterLocalDate", "2025-03-05T00:01:00Z", 0, "2025-03-04", false, "2025-03-04"},
                      // 23:30 UTC is still the stored date in UTC, but 00:30 the next day an hour east.
                      DayCase{"EastOfUtcPastMidnight", "2025-03-04T23:30:00Z", 60, "2025-03-04", false, "2025-03-04"},
                      // 00:30 UTC is a new UTC date, but still the stored date an hour west.
                      DayCase{"WestOfUtcBeforeMidnight", "2025-03-05T00:30:00Z", -60, "2025-03-04", true, "2025-03-04"},
                      DayCase{"FirstStartStoresTheLocalDate", "2025-03-04T23:30:00Z", 60, "", true, "2025-03-05"}),
    [](const ::testing::TestParamInfo<DayCase>& param) { return std::string(param.param.name); });

// Builds options whose configure function puts a recognisable "prod-" text in each ad id, so that
// a test can tell whether the start replaced it. The two flags are captured by value because the
// function is used after this one has returned.
RigOptions sdkStart(bool testMode, bool qualityControl, bool answer) {
    RigOptions options;
    options.scenario.ads.init.answer = answer;
    options.configure = [testMode, qualityControl](VornUtility& u) {
        u.EnableTestMode = testMode;
        u.EnableQualityControl.store(qualityControl);
        u.SimpleBannerId = "prod-banner";
        u.Interestitial_Id = "prod-inter";
        u.BigBanner_Id = "prod-big";
        u.RewardedInterestitial_Id = "prod-rinter";
        u.RewardedVideo_Id = "prod-rv";
        u.OpenAdID = "prod-open";
    };
    return options;
}

// What stops a repeated start is the SDK's answer and not the first call. While AdsSDKInitialized
// is false, each call starts the SDK, quality control and the managers' loads again; once it is
// true, a call writes the version and takes over the banner defaults, and does nothing more of the
// start.
TEST(SdkStart, TwiceBeforeTheSdkAnswersRepeatsTheWholeStartAndAfterOnlyTheVersionAndDefaults) {
    FacadeRig rig(sdkStart(true, true, false));
    rig.frames(1);
    VornUtility& u = rig.facade();
    int customCalls = 0;
    // Offered too early, the function is not kept, so each of the two starts below logs that there
    // is none and the counter stays at 0.
    u.setCustomRemoteValues([&customCalls](RemoteDefaults&) { ++customCalls; });

    u.initVornUtility(AdSize::MediumRectangle(), AdPosition::TopRight, true);
    u.initVornUtility(standardBannerSize(), kBottomPosition, false);

    EXPECT_EQ(rig.countLines("SDK VERSION: v5.7_Single_Id"), 2);
    EXPECT_EQ(rig.sdks().count("ads.initialize"), 2);
    EXPECT_EQ(rig.sdks().count("native.QualityControl.create"), 2);
    EXPECT_EQ(rig.sdks().count("native.QualityControl.start"), 2);
    EXPECT_EQ(rig.countLines("Vorn: QC Started"), 2);
    int loads = 0;
    // The list also holds other manager calls, so the loads are counted by name; there is one for
    // each start.
    for (const auto& c : rig.managerCalls()) loads += c == "loadData" ? 1 : 0;
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(customCalls, 0) << "offered before remote configuration is ready, the function is refused";
    EXPECT_EQ(rig.countLines("Vorn: CustomRemote Funtion is Null, is this intentional?"), 2);
    // Test mode overwrites all six configured ids, and the simple and the big banner end up with
    // the same one.
    EXPECT_EQ(u.SimpleBannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(u.Interestitial_Id, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(u.BigBanner_Id, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(u.RewardedInterestitial_Id, "ca-app-pub-3940256099942544/5354046379");
    EXPECT_EQ(u.RewardedVideo_Id, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(u.OpenAdID, "ca-app-pub-3940256099942544/3419835294");
    // The two starts were given different size, position and adaptive values, and those of the
    // second must be the ones kept.
    EXPECT_EQ(rig.banners()->CurrentSimpleBannerSize, standardBannerSize());
    EXPECT_EQ(rig.banners()->CurrentSimpleBannerPosition, kBottomPosition);
    EXPECT_FALSE(rig.banners()->CurrentBannerTypeIsAdaptive);

    // The scenario withholds the answer, so the flag is set by hand; none of the work that
    // normally follows the answer runs.
    u.AdsSDKInitialized.store(true);  // as the SDK's answer would
    const std::size_t managerCallsBefore = rig.managerCalls().size();
    u.initVornUtility(AdSize::MediumRectangle(), AdPosition::BottomRight, true);
    // The version line goes from 2 to 3 while the SDK, quality control and manager counts stand
    // still, which separates the part done on each call from the part done only before
    // initialisation.
    EXPECT_EQ(rig.countLines("SDK VERSION: v5.7_Single_Id"), 3);
    EXPECT_EQ(rig.sdks().count("ads.initialize"), 2);
    EXPECT_EQ(rig.sdks().count("native.QualityControl.create"), 2);
    EXPECT_EQ(rig.managerCalls().size(), managerCallsBefore);
    EXPECT_EQ(rig.banners()->CurrentSimpleBannerSize, AdSize::MediumRectangle());
    EXPECT_EQ(rig.banners()->CurrentSimpleBannerPosition, AdPosition::BottomRight);
    EXPECT_TRUE(rig.banners()->CurrentBannerTypeIsAdaptive);
}

TEST(SdkStart, OutsideTestModeTheProductionIdsStayAndWithLogsOffTheVersionIsStillWritten) {
    RigOptions options = sdkStart(false, false, true);
    // The first function is copied before the member is replaced, so the new one can still set the
    // "prod-" ids and then switch the logs off.
    auto base = options.configure;
    options.configure = [base](VornUtility& u) {
        base(u);
        u.EnableLogs.store(false);
    };
    FacadeRig rig(options);
    rig.frames(1);
    rig.facade().initVornUtility(standardBannerSize(), kBottomPosition, false);
    EXPECT_EQ(rig.facade().SimpleBannerId, "prod-banner");
    EXPECT_EQ(rig.facade().OpenAdID, "prod-open");
    EXPECT_EQ(rig.sdks().count("native.QualityControl.create"), 0);
    // The version line has no "Vorn: " prefix and is written even with logs off, unlike the
    // facade's other lines, which are reduced to a single notice.
    EXPECT_EQ(rig.countLines("SDK VERSION: v5.7_Single_Id"), 1);
    EXPECT_EQ(rig.countLines("Vorn: All Logs are Disabled"), 1);
    for (const auto& line : rig.lines()) EXPECT_TRUE(line == "Vorn: All Logs are Disabled" || !line.starts_with("Vorn: ")) << line;
}

// Three switches for the start, followed by what must happen when the SDK answers: the exact
// manager calls in order, and whether the init callback runs.
struct CompletionCase {
    const char* name;
    bool bannerOnInit;
    bool calledBeforeInit;
    bool rewardedInter;
    std::vector<std::string> managerCalls;
    bool callback;
};

class SdkCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(SdkCompletion, ShowsTheBannerWhenAskedAndStartsTheFirstLoads) {
    const CompletionCase& c = GetParam();
    RigOptions options;
    // Capturing the parameter by reference is fine because the test framework keeps it alive for
    // the whole test.
    options.configure = [&c](VornUtility& u) {
        u.EnableBannerOnInit = c.bannerOnInit;
        u.EnableRewardedInterestitial = c.rewardedInter;
    };
    FacadeRig rig(options);
    rig.frames(1);
    int callbacks = 0;
    rig.facade().setSDKInitCallback([&callbacks] { ++callbacks; });
    rig.facade().initVornUtility(standardBannerSize(), kBottomPosition, false);
    // The remembered request is set after the start call and before the answer, which is the
    // moment at which it is read.
    rig.banners()->bannerCalledBeforeInit = c.calledBeforeInit;
    // Size and position are changed after the start was given others, so the expected 728x90 shows
    // that the banner uses the values current when the answer runs and not those passed to
    // initVornUtility().
    rig.banners()->CurrentSimpleBannerSize = AdSize{AdSize::Type::Fixed, 728, 90};  // as a later show request would
    rig.banners()->CurrentSimpleBannerPosition = AdPosition::BottomLeft;
    // The loads made by the start call itself are dropped here, leaving only what the completion
    // does.
    rig.managerCalls().clear();
    EXPECT_FALSE(rig.facade().isSDKInitialized());
    rig.frames(1);  // the SDK answers at the end of the frame
    EXPECT_FALSE(rig.facade().isSDKInitialized());
    rig.frames(1);  // and its answer runs on the next

    EXPECT_TRUE(rig.facade().isSDKInitialized());
    EXPECT_EQ(rig.countLines("Vorn: Ads SDK Initialized"), 1);
    EXPECT_EQ(rig.managerCalls(), c.managerCalls);
    EXPECT_EQ(callbacks, c.callback ? 1 : 0);
    // The remembered request is used up by the completion, so it cannot cause another banner
    // later.
    EXPECT_FALSE(rig.banners()->bannerCalledBeforeInit);
}

// The callback goes with the banner: it runs in both banner cases and not in NoBanner, even though
// the first loads start in all three. The rewarded interstitial is loaded only in the row that
// enables it, after the other two loads.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdkCompletion,
    ::testing::Values(
        CompletionCase{"NoBanner", false, false, false, {"loadInterestitials", "loadRewardedVideoAds"}, false},
        CompletionCase{"BannerOnInit", true, false, true,
                       {"ShowBanner(728x90,4,false)", "loadInterestitials", "loadRewardedVideoAds", "loadRewardedInterestitial"}, true},
        CompletionCase{"RememberedBanner", false, true, false,
                       {"ShowBanner(728x90,4,false)", "loadInterestitials", "loadRewardedVideoAds"}, true}),
    [](const ::testing::TestParamInfo<CompletionCase>& param) { return std::string(param.param.name); });

TEST(SdkStart, StoredRemovalIsTakenOverAtStartAndOnlyExactlyOneCounts) {
    // The value 2 is not zero and still does not count, so the stored number is compared with 1
    // and not treated as a truth value.
    for (int stored : {1, 2}) {
        RigOptions options;
        options.storedInts["RemoveAds"] = stored;
        FacadeRig rig(options);
        rig.frames(1);
        rig.facade().initVornUtility(standardBannerSize(), kBottomPosition, false);
        EXPECT_EQ(rig.facade()._areAdsRemoved.load(), stored == 1) << "stored " << stored;
        EXPECT_EQ(rig.facade().areAdsRemoved(), stored == 1);
    }
}

// Most of these calls have no expectation of their own; the test passes when each returns without
// reaching for a manager that is not there, with null callbacks as well.
TEST(SdkStart, WithoutAnyManagerOrSdkBackEndEveryForwardIsSkipped) {
    RigOptions options;
    options.managers = false;
    FacadeRig rig(options);
    rig.frames(2);
    VornUtility& u = rig.facade();
    u.initVornUtility(standardBannerSize(), kBottomPosition, false);
    u.ShowBanner(standardBannerSize(), AdPosition::Top, false);
    u.showBigBanner(AdPosition::BottomLeft);
    u.hideBanner();
    u.hideBigBanner();
    // Calls that return a result must answer false, so a caller can tell that no ad was shown or
    // is available.
    EXPECT_FALSE(u.ShowInterestitial(nullptr));
    u.showRewardedVideoAds(nullptr, nullptr);
    u.showRewardedIntertitial(nullptr, nullptr, nullptr);
    EXPECT_FALSE(u.isRewardedVideoAvailable());
    EXPECT_FALSE(u.isRewardedInterestitialAvailble());
    u.ShowRewardedInterStitialHandler(nullptr, "x", true);
    u.OnApplicationFocus(true);
    // Some forwards are left for a later frame, so frames have to run before the test can show
    // that those are skipped too.
    rig.frames(3);
    // The SDK start completes without any manager, because the first loads are skipped and do not
    // hold up the flag.
    EXPECT_TRUE(u.isSDKInitialized());
}

}  // namespace
}  // namespace mr::services::test
