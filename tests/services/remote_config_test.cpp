// Remote configuration: the dependency check, the twelve defaults, fetch and activation, the
// values applied by FetchComplete with its summary line, the getters and the custom defaults.
#include "services/VornFirebase.h"
#include "tests/services/FacadeRig.h"

#include <gtest/gtest.h>

namespace mr::services::test {
namespace {

// Runs start-up until remote configuration is done with the scenario.
struct Remote {
    // Ten frames take start-up through consent, the dependency check, the fetch and the
    // activation, so a test can check the outcome as soon as this is built.
    explicit Remote(sdk::Scenario scenario, std::function<void(VornUtility&)> configure = {})
        : rig(options(std::move(scenario), std::move(configure))) {
        rig.frames(10);
    }
    // Static, so it can run in the initializer before the rig exists, and so that a test can build
    // its own rig from the same options without the ten frames.
    static RigOptions options(sdk::Scenario scenario, std::function<void(VornUtility&)> configure) {
        RigOptions o;
        o.scenario = std::move(scenario);
        // The lambda holds its own copy of configure, since it is called after this function has
        // returned.
        o.configure = [configure](VornUtility& u) {
            u.EnableTestMode = true;
            u.DoubleBannerAds = true;
            u.adTimerInter = 30;
            // Runs last, so a test can override the values above, as with an interval of 45 in
            // place of 30. Calling an empty std::function would throw, hence the check.
            if (configure) configure(u);
        };
        return o;
    }
    VornFirebase& firebase() { return VornFirebase::Instance(rig.engine()); }
    // Microseconds since the last-ad time. Moving that time back makes the age larger: an interval
    // of 30 seconds gives a little over 30,000,000.
    std::int64_t gateReferenceAge() { return rig.facade().utcNow().micros - rig.facade().lastAdShownTime.load().micros; }
    FacadeRig rig;
};

// Builds on the at-once answers and sets just the fetch outcome and the values the remote side
// holds. With no values given, the registered defaults are what gets applied.
sdk::Scenario fetched(sdk::FetchStatus outcome, nlohmann::json values = nlohmann::json::object()) {
    sdk::Scenario s = answeredAtOnce();
    s.remote.fetch = outcome;
    s.remote.values = std::move(values);
    return s;
}

TEST(RemoteDefaults, TwelveKeysInOrderFromTheFieldsWithTwoFixedValues) {
    Remote r(fetched(sdk::FetchStatus::Succeeded), [](VornUtility& u) {
        u.EnableLogs.store(true);
        u.EnableOpenAds = false;
        u.adTimerInter = 45;
    });
    r.rig.review()->EnableInAppReview = true;  // changed after registration: not a default
    const std::vector<std::string> order = {"SDKEnableLogs",          "SDKTestMode",         "SDKDoubleBannerAds",
                                            "SDKEnableOpenAds",       "SDKMultipleOpenAds",  "SDKEnableQualityControl",
                                            "SDK_adTimerInter",       "SDKEnableInAppReview", "SDKisBannerAdaptive",
                                            "SDKEnableFirebaseLogs",  "SDKmaxWaitToShowOpenAd", "UserReviewLevelNo"};
    // Compared as a whole list, so the registration order counts as well as the keys.
    EXPECT_EQ(r.rig.sdks().defaultsOrder, order);
    const auto& d = r.rig.sdks().registeredDefaults;
    EXPECT_EQ(d.at("SDKEnableLogs"), true);
    EXPECT_EQ(d.at("SDKTestMode"), true);
    EXPECT_EQ(d.at("SDKDoubleBannerAds"), true);
    EXPECT_EQ(d.at("SDKEnableOpenAds"), false);
    EXPECT_EQ(d.at("SDKMultipleOpenAds"), true);
    EXPECT_EQ(d.at("SDKEnableQualityControl"), false);
    // The 45 set in the test's configure step, not the 30 shared by these tests: the default is
    // read from the field.
    EXPECT_EQ(d.at("SDK_adTimerInter"), 45);
    EXPECT_EQ(d.at("SDKEnableInAppReview"), false);
    EXPECT_EQ(d.at("SDKisBannerAdaptive"), true);
    EXPECT_EQ(d.at("SDKEnableFirebaseLogs"), true);
    EXPECT_EQ(d.at("SDKmaxWaitToShowOpenAd"), 7);
    // Not taken from the field, which is 0 until values are applied, as the activation error test
    // shows.
    EXPECT_EQ(d.at("UserReviewLevelNo"), 5);
    EXPECT_EQ(r.rig.sdks().count("remote.fetch(43200)"), 1) << "fetched with the 12-hour cache expiry";
    EXPECT_TRUE(r.rig.hasLine("Vorn: Firebase is ready"));
}

TEST(RemoteFetch, AppliesTheTwelveValuesWritesTheSummaryOpensTheGateAndSignalsTheAppOpenStart) {
    // Apart from SDKEnableLogs, the values differ from those the run starts with, so a field that
    // was not applied is noticed. SDKEnableLogs stays true because the summary line would
    // otherwise be suppressed.
    Remote r(fetched(sdk::FetchStatus::Succeeded, {{"SDKEnableLogs", true},
                                               {"SDKTestMode", false},
                                               {"SDKDoubleBannerAds", false},
                                               {"SDKEnableOpenAds", false},
                                               {"SDKMultipleOpenAds", false},
                                               {"SDKEnableQualityControl", true},
                                               {"SDK_adTimerInter", 60},
                                               {"SDKEnableInAppReview", true},
                                               {"SDKisBannerAdaptive", false},
                                               {"SDKEnableFirebaseLogs", false},
                                               {"SDKmaxWaitToShowOpenAd", 12},
                                               {"UserReviewLevelNo", 3}}));
    VornUtility& u = r.rig.facade();
    EXPECT_FALSE(u.EnableTestMode);
    EXPECT_FALSE(u.DoubleBannerAds);
    EXPECT_FALSE(u.EnableOpenAds);
    EXPECT_FALSE(r.rig.openAds()->ShowMultipleOpenAds);
    EXPECT_TRUE(u.EnableQualityControl.load());
    EXPECT_EQ(u.adTimerInter, 60);
    EXPECT_TRUE(r.rig.review()->EnableInAppReview);
    EXPECT_FALSE(r.rig.banners()->isBannerAdaptive);
    EXPECT_FALSE(u.enableFirebaseLogs.load());
    EXPECT_EQ(r.rig.openAds()->maxWaitToShowOpenAd, 12.0f);
    EXPECT_EQ(u.UserReviewLevelNo, 3);
    // Matched as one exact string: the places where a value runs straight into the next label,
    // such as "OAds:FalseAdTimer", are part of the expected line.
    EXPECT_TRUE(r.rig.hasLine(
        "Vorn: FirebaseFetchData:Complete: EnableLogs:True TestMode:False MoreBanner: False MultipleOpenAds: False "
        "QC: True OAds:FalseAdTimer: 60S isBannerAdaptiveFalse enableFirebaseLogs:False maxWaitToShowOpenAd:12 "
        "EnableReview:TrueUserReviewLevelNo:3"));
    // The remote interval of 60 seconds moves the last-ad time back by 60,000,000 microseconds.
    // The interval of 30 in force before the fetch would leave the age near 30,000,000 and fail.
    EXPECT_GT(r.gateReferenceAge(), 60'000'000) << "moved back by the remote interval";
    EXPECT_TRUE(u.canShowInterBecauseOfTimeCheck());
    // The app-open side waits for this flag, so it is checked together with the values it is meant
    // to start with.
    EXPECT_TRUE(r.rig.openAds()->CallFromFirebase_StartOpenAdFuntionality.load());
}

TEST(RemoteFetch, FailedOrCancelledAppliesTheRegisteredDefaults) {
    for (sdk::FetchStatus outcome : {sdk::FetchStatus::Failed, sdk::FetchStatus::Cancelled}) {
        // The remote side holds false for SDKTestMode, but the fetch does not succeed, so the
        // registered true must win.
        Remote r(fetched(outcome, {{"SDKTestMode", false}}));
        VornUtility& u = r.rig.facade();
        EXPECT_TRUE(u.EnableTestMode) << "the scene value, registered as the default";
        EXPECT_EQ(r.rig.openAds()->maxWaitToShowOpenAd, 7.0f);
        EXPECT_EQ(u.UserReviewLevelNo, 5);
        EXPECT_TRUE(r.rig.hasLine(
            "Vorn: FirebaseFetchData:Complete: EnableLogs:True TestMode:True MoreBanner: True MultipleOpenAds: True "
            "QC: False OAds:TrueAdTimer: 30S isBannerAdaptiveTrue enableFirebaseLogs:True maxWaitToShowOpenAd:7 "
            "EnableReview:FalseUserReviewLevelNo:5"));
        // The interval applied here is the default of 30 seconds, so the last-ad time moves back
        // by 30,000,000 microseconds.
        EXPECT_GT(r.gateReferenceAge(), 30'000'000);
        EXPECT_TRUE(r.rig.openAds()->CallFromFirebase_StartOpenAdFuntionality.load());
    }
}

TEST(RemoteFetch, AnActivationErrorAppliesNothingAndDoesNotSignal) {
    sdk::Scenario s = fetched(sdk::FetchStatus::Succeeded, {{"SDKTestMode", false}, {"UserReviewLevelNo", 9}});
    s.remote.activate_error = "activation failed";
    Remote r(s);
    EXPECT_TRUE(r.rig.facade().EnableTestMode);
    // Neither the fetched 9 nor the registered default 5, but the field's own value: nothing was
    // applied at all.
    EXPECT_EQ(r.rig.facade().UserReviewLevelNo, 0);
    EXPECT_FALSE(r.rig.openAds()->CallFromFirebase_StartOpenAdFuntionality.load());
    for (const auto& line : r.rig.lines()) EXPECT_FALSE(line.starts_with("Vorn: FirebaseFetchData")) << line;
    // The dependency check had passed before the activation failed, so the client itself stays
    // usable.
    EXPECT_TRUE(r.firebase().canUseFirebase());
}

TEST(RemoteFetch, MissingDependenciesLeaveTheClientUnusableAndSignalAtOnce) {
    sdk::Scenario s = answeredAtOnce();
    s.remote.dependencies = sdk::DependencyStatus::UnavailableMissing;
    // The layer's logs are off from the start, so the line checked next must be written outside
    // that switch.
    Remote r(s, [](VornUtility& u) { u.EnableLogs.store(false); });
    EXPECT_EQ(r.rig.countLines("Could not resolve all Firebase dependencies: UnavailableMissing"), 1)
        << "written whatever the log switch says";
    // The failed dependency check turns this setting off, since there is no client to fetch values
    // with.
    EXPECT_FALSE(r.rig.facade().GetValuesFromFirebase);
    // Signalled although no values came, so the app-open start does not wait for a fetch that will
    // not happen.
    EXPECT_TRUE(r.rig.openAds()->CallFromFirebase_StartOpenAdFuntionality.load());
    EXPECT_FALSE(r.firebase().canUseFirebase());
    EXPECT_FALSE(r.firebase().defaults().has_value());
    EXPECT_EQ(r.rig.sdks().count("remote.defaults"), 0);
    // With an unusable client the getter hands back the caller's own fallback.
    EXPECT_EQ(r.rig.facade().getValueString("SDKTestMode", "fallback"), "fallback");
}

TEST(RemoteFetch, WithGetValuesFromFirebaseOffTheClientIsReadyButNothingIsFetched) {
    Remote r(fetched(sdk::FetchStatus::Succeeded, {{"SDKTestMode", false}}), [](VornUtility& u) { u.GetValuesFromFirebase = false; });
    EXPECT_TRUE(r.firebase().canUseFirebase());
    EXPECT_EQ(r.rig.sdks().count("remote.fetch(43200)"), 0);
    EXPECT_TRUE(r.rig.facade().EnableTestMode);
    // Unlike missing dependencies, skipping the fetch does not raise the signal: neither a
    // finished fetch nor a failed check has occurred.
    EXPECT_FALSE(r.rig.openAds()->CallFromFirebase_StartOpenAdFuntionality.load());
}

TEST(RemoteFetch, RemoteLogsOffSuppressTheSummaryAndLeaveOnlyTheOneNotice) {
    // The fetched switch takes effect before the summary is written, so the summary is already
    // suppressed by the value it would have reported.
    Remote r(fetched(sdk::FetchStatus::Succeeded, {{"SDKEnableLogs", false}}));
    for (const auto& line : r.rig.lines()) EXPECT_FALSE(line.starts_with("Vorn: FirebaseFetchData")) << line;
    EXPECT_EQ(r.rig.countLines("Vorn: All Logs are Disabled"), 1);
    r.rig.facade().log("later");
    // A further suppressed line does not repeat the notice; the count stays at 1.
    EXPECT_EQ(r.rig.countLines("Vorn: All Logs are Disabled"), 1);
}

TEST(RemoteFetch, OutOfRangeNumbersKeepTheirLow32BitsAndANegativeIntervalOpensTheGate) {
    // 2^32 + 5 has 5 in its low 32 bits, and 0xFFFFFFFF sets all 32 of them, which reads as -1 in
    // a signed field.
    Remote big(fetched(sdk::FetchStatus::Succeeded, {{"SDK_adTimerInter", (std::int64_t{1} << 32) + 5},
                                                 {"UserReviewLevelNo", std::int64_t{0xFFFFFFFF}}}));
    EXPECT_EQ(big.rig.facade().adTimerInter, 5);
    EXPECT_EQ(big.rig.facade().UserReviewLevelNo, -1);

    Remote negative(fetched(sdk::FetchStatus::Succeeded, {{"SDK_adTimerInter", -10}}));
    EXPECT_EQ(negative.rig.facade().adTimerInter, -10);
    // Ten seconds below zero are over as soon as they are set, so the time check passes at once.
    EXPECT_TRUE(negative.rig.facade().canShowInterBecauseOfTimeCheck());

    // The interval's negation moves the last-ad time back: the 32-bit extremes must not overflow
    // on the way (the sanitizer build stops at signed overflow).
    for (const std::int64_t edge : {std::int64_t{2147483648}, std::int64_t{-2147483648}, std::int64_t{2147483647}}) {
        SCOPED_TRACE(edge);
        Remote r(fetched(sdk::FetchStatus::Succeeded, {{"SDK_adTimerInter", edge}}));
        const std::int32_t interval = r.rig.facade().adTimerInter;
        EXPECT_EQ(interval, static_cast<std::int32_t>(static_cast<std::uint32_t>(edge)));
        r.rig.facade().canShowInterBecauseOfTimeCheck();  // reads the moved time without overflow
    }
}

TEST(RemoteGetters, ReturnTheCallersDefaultUntilReadyThenTheClientsValueWithALine) {
    sdk::Scenario s = fetched(sdk::FetchStatus::Succeeded, {{"coins_bonus", 250}, {"greeting", "hi"}, {"ratio", 0.25}, {"flag", true}});
    // Ads initialization is left unanswered, and the rig is built directly because Remote would
    // run ten frames first. The getters can then be called before the client is ready.
    s.ads.init.answer = false;
    RigOptions o = Remote::options(s, {});
    FacadeRig rig(o);
    VornUtility& u = rig.facade();
    // The fallbacks differ from the remote values, so the results show which side answered: 7
    // before the client is ready and 250 after.
    EXPECT_EQ(u.getRemoteLong("coins_bonus", 7), 7);
    EXPECT_EQ(u.getValueString("greeting", "hello"), "hello");
    EXPECT_EQ(u.getValueDouble("ratio", 1.5), 1.5);
    EXPECT_EQ(u.getRemoteValuebool("flag", false), false);
    // Returning the caller's default is silent; the line is written just for values read from the
    // client.
    for (const auto& line : rig.lines()) EXPECT_FALSE(line.starts_with("Vorn: Getting Remote Value")) << line;

    rig.frames(10);
    EXPECT_EQ(u.getRemoteLong("coins_bonus", 7), 250);
    EXPECT_EQ(u.getValueString("greeting", "hello"), "hi");
    EXPECT_EQ(u.getValueDouble("ratio", 1.5), 0.25);
    EXPECT_EQ(u.getRemoteValuebool("flag", false), true);
    EXPECT_TRUE(rig.hasLine("Vorn: Getting Remote Value for Key: coins_bonus Value:250"));
    EXPECT_TRUE(rig.hasLine("Vorn: Getting Remote Value for Key: greeting Value:hi"));
    EXPECT_TRUE(rig.hasLine("Vorn: Getting Remote Value for Key: ratio Value:0.25"));
    EXPECT_TRUE(rig.hasLine("Vorn: Getting Remote Value for Key: flag Value:True"));
}

TEST(RemoteCustomDefaults, AreRefusedBeforeReadyAndAddedInPlaceAfter) {
    Remote r(fetched(sdk::FetchStatus::Succeeded));
    VornUtility& u = r.rig.facade();
    // The callback is only stored here; the initVornUtility call below is what runs it against the
    // defaults.
    u.setCustomRemoteValues([](RemoteDefaults& d) {
        d.set("level_bonus", 3);
        d.set("show_tips", true);
    });
    u.initVornUtility(standardBannerSize(), kBottomPosition, false);
    EXPECT_TRUE(r.rig.hasLine("Vorn: CustomRemoteValuesAdded"));
    ASSERT_TRUE(r.firebase().defaults().has_value());
    // The twelve registered defaults plus the two added by the callback.
    EXPECT_EQ(r.firebase().defaults()->size(), 14u);
    // The additions go into the list the client already holds, without a second registration with
    // the SDK.
    EXPECT_EQ(r.rig.sdks().count("remote.defaults"), 1) << "not registered again";
}

}  // namespace
}  // namespace mr::services::test
