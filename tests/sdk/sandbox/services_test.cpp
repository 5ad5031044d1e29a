// Consent, remote configuration (values, fetch, cache across a relaunch), analytics (store across
// a relaunch), store review and the native bridge of the sandbox.
#include "tests/sdk/SandboxRig.h"
#include "tests/support/ChildProcess.h"

#include "sdk/sandbox/RemoteCache.h"

#include <gtest/gtest.h>

#include <thread>

#include <filesystem>
#include <fstream>

namespace mr::sdk_test {
namespace {

using nlohmann::json;

// A consent form the scenario offers and leaves for the driver to answer.
const json kDriverConsent = json{{"consent", {{"form_available", true}, {"status", "required"}, {"user", "driver"}}}};

// Asks for consent information, then loads the form; null if none came.
std::shared_ptr<sdk::ConsentForm> loadConsentForm(SandboxRig& rig) {
    sdk::Consent& consent = rig.platform->consent();
    // The update has to come first because a form counts as available only after it. Its own
    // answer is dropped; callers learn just whether a form arrived.
    consent.requestConsentInfoUpdate({}, [](std::optional<sdk::FormError>) {});
    rig.run(0.2);
    std::shared_ptr<sdk::ConsentForm> form;
    // The callback writes into a local of this function, so the run below has to last long enough
    // for the answer to come before the return.
    consent.loadForm([&form](std::shared_ptr<sdk::ConsentForm> f, std::optional<sdk::FormError>) { form = f; });
    rig.run(0.2);
    return form;
}

TEST(SandboxConsent, UpdateFormLoadAndShowFollowTheScenario) {
    {
        SandboxRig rig(json{{"consent", {{"update_error", "Offline"}}}});
        // The outer optional says whether the callback ran, the inner one whether it brought an
        // error. A single optional could not tell success from no answer at all.
        std::optional<std::optional<sdk::FormError>> result;
        rig.platform->consent().requestConsentInfoUpdate({}, [&result](std::optional<sdk::FormError> e) { result = e; });
        rig.run(0.2);
        ASSERT_TRUE(result && *result);
        EXPECT_EQ((*result)->message, "Offline");
        EXPECT_EQ(rig.platform->consent().consentStatus(), sdk::ConsentStatus::Unknown);
    }
    // Here the update and the load succeed and only the showing fails, so the test can walk
    // through every step before the error.
    SandboxRig rig(json{{"consent", {{"form_available", true}, {"status", "required"}, {"show_error", "Closed by the system"}}}});
    sdk::Consent& consent = rig.platform->consent();
    bool updated = false;
    consent.requestConsentInfoUpdate({false}, [&updated](std::optional<sdk::FormError> e) { updated = !e; });
    // Checked before any frame has run, so the update is still under way even though the scenario
    // offers a form.
    EXPECT_FALSE(consent.isConsentFormAvailable()) << "known only after the update";
    rig.run(0.2);
    ASSERT_TRUE(updated);
    EXPECT_TRUE(consent.isConsentFormAvailable());
    EXPECT_EQ(consent.consentStatus(), sdk::ConsentStatus::Required);
    std::shared_ptr<sdk::ConsentForm> form;
    consent.loadForm([&form](std::shared_ptr<sdk::ConsentForm> f, std::optional<sdk::FormError>) { form = f; });
    rig.run(0.2);
    ASSERT_TRUE(form);
    std::optional<std::optional<sdk::FormError>> dismissed;
    form->show([&dismissed](std::optional<sdk::FormError> e) { dismissed = e; });
    // A single frame puts the form up, and the 0.2 seconds after it let the scenario close it.
    // Running both in one go would miss the moment when consentFormShown() is true.
    rig.frames(1);
    EXPECT_TRUE(rig.sandbox().consentFormShown());
    rig.run(0.2);
    ASSERT_TRUE(dismissed && *dismissed);
    EXPECT_EQ((*dismissed)->message, "Closed by the system");
    EXPECT_FALSE(rig.sandbox().consentFormShown());
}

TEST(SandboxConsent, DriverDismissesTheFormAndConsentIsObtained) {
    SandboxRig rig(kDriverConsent);
    sdk::Consent& consent = rig.platform->consent();
    const std::shared_ptr<sdk::ConsentForm> form = loadConsentForm(rig);
    bool dismissed = false;
    // Turns true only when the form closes without an error, so the later check covers the kind of
    // closing as well.
    form->show([&dismissed](std::optional<sdk::FormError> e) { dismissed = !e; });
    // With the user set to "driver" the form does not close by itself, however long the run; five
    // seconds is far more than the 0.2 that a scenario answer gets elsewhere.
    rig.run(5);
    EXPECT_FALSE(dismissed);
    EXPECT_TRUE(rig.sandbox().completeConsent("dismiss", "").ok);
    // The callback is checked only after another frame, which gives the answer its chance to be
    // delivered.
    rig.frames(1);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(consent.consentStatus(), sdk::ConsentStatus::Obtained);
    // The first answer used up the open form, so a second one finds nothing to close and is
    // refused with a code.
    EXPECT_EQ(rig.sandbox().completeConsent("dismiss", "").code, "not_found");
}

// The typed answers to the consent form and the fetch left to the caller: a form closed with an
// error (its text given, or none: a stock one) obtains no consent; a failed fetch without a
// reason says who failed it.
TEST(SandboxTypedAnswers, ConsentFormErrorAndFetchFailure) {
    struct Case {
        std::optional<std::string> error;
        const char* told;
    };
    const Case cases[] = {{std::string("Form broke"), "Form broke"}, {std::string(), "The consent form failed."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        SandboxRig rig(kDriverConsent);
        sdk::Consent& consent = rig.platform->consent();
        const std::shared_ptr<sdk::ConsentForm> form = loadConsentForm(rig);
        ASSERT_TRUE(form);
        std::optional<std::optional<sdk::FormError>> dismissed;
        form->show([&dismissed](std::optional<sdk::FormError> e) { dismissed = e; });
        rig.frames(1);
        // This overload takes the error itself in place of an action name and a text.
        EXPECT_TRUE(rig.sandbox().completeConsent(c.error).ok);
        rig.frames(1);
        ASSERT_TRUE(dismissed && *dismissed);
        EXPECT_EQ((*dismissed)->message, c.told);
        // Closing with an error leaves the status where the update put it, unlike the plain
        // dismissal in the test above, which moves it to Obtained.
        EXPECT_EQ(consent.consentStatus(), sdk::ConsentStatus::Required);
    }
    SandboxRig rig;
    // An empty fetch outcome leaves the request open until completeRemote() answers it; the five
    // seconds below show that time alone does not.
    rig.sandbox().changeScenario([](sdk::Scenario& s) { s.remote.fetch = std::nullopt; });
    std::optional<sdk::FetchResult> fetch;
    rig.platform->remoteConfig().fetch(std::chrono::hours(12), [&fetch](const sdk::FetchResult& r) { fetch = r; });
    rig.run(5);
    ASSERT_FALSE(fetch);
    EXPECT_TRUE(rig.sandbox().completeRemote(sdk::FetchStatus::Failed).ok);
    rig.frames(1);
    ASSERT_TRUE(fetch);
    EXPECT_EQ(fetch->status, sdk::FetchStatus::Failed);
    EXPECT_EQ(fetch->reason, "answered by the driver");
    // The first answer closed the only open fetch, so even a successful outcome has nothing left
    // to go to.
    EXPECT_EQ(rig.sandbox().completeRemote(sdk::FetchStatus::Succeeded).code, "not_found");
}

// The remote client as the layer drives it: defaults, fetch, activate, reads.
struct RemoteRun {
    std::optional<sdk::FetchResult> fetch;
    // Outer empty: the callback has not run. Inner empty: activation ended without an error. Tests
    // therefore check run.activate first and *run.activate second.
    std::optional<std::optional<sdk::ActivateError>> activate;
};

RemoteRun fetchAndActivate(SandboxRig& rig) {
    RemoteRun run;
    sdk::RemoteConfig& remote = rig.platform->remoteConfig();
    // This expiry decides whether a cached answer will do. The relaunch test relies on it lying
    // between eleven and thirteen hours.
    remote.fetch(sdk::RemoteConfig::kDefaultCacheExpiration, [&run](const sdk::FetchResult& r) { run.fetch = r; });
    // The fetch gets its time before activate() is called, since fetched values become readable
    // only through activation. An outcome that never answers does not suit this helper; the test
    // for "none" calls fetch() itself.
    rig.run(0.5);
    remote.activate([&run](bool, std::optional<sdk::ActivateError> e) { run.activate = e; });
    rig.run(0.5);
    return run;
}

TEST(SandboxRemote, ValuesReadAsDefaultsUntilActivatedThenAsFetched) {
    // The values mix a number, a boolean and texts on purpose: all are read back through the same
    // getValue() conversions.
    SandboxRig rig(json{{"remote", {{"values", {{"SDK_adTimerInter", 60}, {"SDKEnableLogs", false}, {"ratio", "0.25"}, {"name", "x"}}}}}});
    sdk::RemoteConfig& remote = rig.platform->remoteConfig();
    std::optional<sdk::DependencyStatus> status;
    remote.checkAndFixDependencies([&status](sdk::DependencyStatus s) { status = s; });
    sdk::RemoteDefaults defaults;
    defaults.set("SDK_adTimerInter", std::int32_t{30});
    defaults.set("SDKEnableLogs", true);
    bool registered = false;
    remote.setDefaults(defaults, [&registered] { registered = true; });
    rig.run(0.3);
    EXPECT_EQ(status, sdk::DependencyStatus::Available);
    EXPECT_TRUE(registered);
    // The scenario already holds 60 and false, but nothing has been fetched yet, so the registered
    // 30 and true are what can be read.
    EXPECT_EQ(remote.getValue("SDK_adTimerInter").longValue(), 30);
    EXPECT_EQ(remote.getValue("SDK_adTimerInter").source(), sdk::ValueSource::Default);
    EXPECT_TRUE(remote.getValue("SDKEnableLogs").booleanValue());

    const RemoteRun run = fetchAndActivate(rig);
    ASSERT_TRUE(run.fetch);
    EXPECT_EQ(run.fetch->status, sdk::FetchStatus::Succeeded);
    ASSERT_TRUE(run.activate);
    // This looks at the inner optional: false means that activation reported no error.
    EXPECT_FALSE(*run.activate);
    EXPECT_EQ(remote.getValue("SDK_adTimerInter").longValue(), 60);
    EXPECT_EQ(remote.getValue("SDK_adTimerInter").source(), sdk::ValueSource::Remote);
    EXPECT_FALSE(remote.getValue("SDKEnableLogs").booleanValue());
    EXPECT_DOUBLE_EQ(remote.getValue("ratio").doubleValue(), 0.25);
    EXPECT_EQ(remote.getValue("ratio").longValue(), 0) << "text with a fraction truncates";
    EXPECT_EQ(remote.getValue("name").longValue(), 0) << "text that is no number reads 0";
    // A key with neither a fetched value nor a default still gives a usable value: its source is
    // Static and each conversion returns its zero form.
    const sdk::RemoteValue missing = remote.getValue("nothing");
    EXPECT_EQ(missing.source(), sdk::ValueSource::Static);
    EXPECT_EQ(missing.stringValue(), "");
    EXPECT_FALSE(missing.booleanValue());
    EXPECT_EQ(missing.longValue(), 0);
}

TEST(SandboxRemote, ValueConversionsOfText) {
    struct Case {
        const char* text;
        bool b;
        std::int64_t l;
        double d;
    };
    // Of these texts only "true" and "1" read as true; "-7" does not, though it is not zero.
    // "12.9" is cut to 12 as an integer. The twenty nines exceed the largest 64-bit integer, about
    // 9.2e18, so the integer stops at INT64_MAX while the double holds 1e20.
    for (const Case& c : {Case{"true", true, 1, 1}, Case{"False", false, 0, 0}, Case{"1", true, 1, 1}, Case{"12.9", false, 12, 12.9},
                          Case{"-7", false, -7, -7}, Case{"99999999999999999999", false, INT64_MAX, 1e20}, Case{"abc", false, 0, 0},
                          Case{"", false, 0, 0}}) {
        SCOPED_TRACE(c.text);
        const sdk::RemoteValue v(c.text, sdk::ValueSource::Remote);
        EXPECT_EQ(v.booleanValue(), c.b);
        EXPECT_EQ(v.longValue(), c.l);
        EXPECT_DOUBLE_EQ(v.doubleValue(), c.d);
    }
}

TEST(SandboxRemote, FailedCancelledActivateErrorAndMissingDependencies) {
    for (const char* outcome : {"failed", "cancelled"}) {
        // The same word sets the scenario's outcome and is the expected toString() of the status,
        // so the two spellings have to stay equal.
        SandboxRig rig(json{{"remote", {{"fetch", outcome}, {"values", {{"k", 1}}}}}});
        const RemoteRun run = fetchAndActivate(rig);
        ASSERT_TRUE(run.fetch);
        EXPECT_EQ(sdk::toString(run.fetch->status), std::string(outcome));
        // The helper activates even after a fetch that did not succeed. No default was registered
        // for "k", so a source of Static proves that the scenario's value did not get in.
        EXPECT_EQ(rig.platform->remoteConfig().getValue("k").source(), sdk::ValueSource::Static);
    }
    {
        SandboxRig rig(json{{"remote", {{"activate_error", "Disk full"}, {"values", {{"k", 1}}}}}});
        const RemoteRun run = fetchAndActivate(rig);
        ASSERT_TRUE(run.activate && *run.activate);
        EXPECT_EQ((*run.activate)->message, "Disk full");
        // The scenario does have a value for "k", but a failed activation must not make it
        // readable.
        EXPECT_EQ(rig.platform->remoteConfig().getValue("k").source(), sdk::ValueSource::Static);
    }
    {
        SandboxRig rig(json{{"remote", {{"dependencies", "unavailable_missing"}}}});
        std::optional<sdk::DependencyStatus> status;
        rig.platform->remoteConfig().checkAndFixDependencies([&status](sdk::DependencyStatus s) { status = s; });
        rig.run(0.3);
        ASSERT_TRUE(status);
        // The scenario spells the status "unavailable_missing" while toString() gives
        // "UnavailableMissing"; the two forms are not interchangeable.
        EXPECT_STREQ(sdk::toString(*status), "UnavailableMissing");
    }
    {
        SandboxRig rig(json{{"remote", {{"fetch", "none"}, {"values", {{"k", 2}}}}}});
        std::optional<sdk::FetchResult> fetch;
        rig.platform->remoteConfig().fetch(std::chrono::hours(12), [&fetch](const sdk::FetchResult& r) { fetch = r; });
        rig.run(5);
        EXPECT_FALSE(fetch);
        // The overload with text takes the outcome by name, where the typed one above takes a
        // FetchStatus.
        EXPECT_TRUE(rig.sandbox().completeRemote("succeeded", "").ok);
        rig.frames(1);
        ASSERT_TRUE(fetch);
        EXPECT_EQ(fetch->status, sdk::FetchStatus::Succeeded);
    }
}

TEST(SandboxRemote, FetchWithinTheExpiryIsServedFromTheCacheAcrossARelaunch) {
    test::TempDir dir;
    // A fixed start time in seconds, handed to each rig, places the relaunches hours apart without
    // waiting and independently of the real clock.
    const std::int64_t start = 1735689600;
    {
        // The first launch finds no cache and has to ask the source. The rig goes away at the end
        // of the block, before the file is read and the next launch starts on the same directory.
        SandboxRig rig(json{{"remote", {{"values", {{"k", 1}}}}}}, dir.path(), "", start);
        EXPECT_FALSE(fetchAndActivate(rig).fetch->fromCache);
    }
    std::string problem;
    // Reading the file directly shows that the fetched values reached the disk, apart from how a
    // later launch uses them.
    const auto cache = sdk::loadRemoteCache(std::filesystem::path(dir.path()) / sdk::kRemoteCacheFile, problem);
    ASSERT_TRUE(cache) << problem;
    EXPECT_EQ(cache->values, (json{{"k", 1}}));
    {
        // Eleven hours later the source says 2, but the cache still answers 1.
        SandboxRig rig(json{{"remote", {{"values", {{"k", 2}}}}}}, dir.path(), "", start + 11 * 3600);
        const RemoteRun run = fetchAndActivate(rig);
        EXPECT_TRUE(run.fetch->fromCache);
        // The scenario now says 2, so a 1 can only have come from the file the first launch wrote.
        EXPECT_EQ(rig.platform->remoteConfig().getValue("k").longValue(), 1);
        EXPECT_EQ(rig.state()["remote"]["fetchesFromCache"], 1);
    }
    {
        // Thirteen hours later the source is asked again.
        SandboxRig rig(json{{"remote", {{"values", {{"k", 2}}}}}}, dir.path(), "", start + 13 * 3600);
        const RemoteRun run = fetchAndActivate(rig);
        // Being served from the cache must not renew its age. Had the launch at eleven hours reset
        // it, the cache would be only two hours old here and would be used again.
        EXPECT_FALSE(run.fetch->fromCache);
        EXPECT_EQ(rig.platform->remoteConfig().getValue("k").longValue(), 2);
    }
    {
        // A damaged cache file is reported and ignored.
        std::ofstream(std::filesystem::path(dir.path()) / sdk::kRemoteCacheFile) << "{\"fetched_at\": 3";
        // The clock stands where the previous launch fetched, so an intact cache would be fresh
        // and answer 2. Only the damage makes this launch ask the source and get 3.
        SandboxRig rig(json{{"remote", {{"values", {{"k", 3}}}}}}, dir.path(), "", start + 13 * 3600);
        const RemoteRun run = fetchAndActivate(rig);
        EXPECT_FALSE(run.fetch->fromCache);
        EXPECT_EQ(rig.platform->remoteConfig().getValue("k").longValue(), 3);
        EXPECT_TRUE(rig.engine->log().contains("is damaged"));
    }
}

TEST(SandboxAnalytics, EventsAreStoredAcrossARelaunch) {
    test::TempDir dir;
    {
        SandboxRig rig(json::object(), dir.path());
        rig.platform->analytics().logEvent("InterestitialShown");
        // One second passes between the two events, which is what sets their stored times one
        // second apart below.
        rig.run(1);
        rig.platform->analytics().logEvent("level_end", "level", "3");
        rig.platform->analytics().logEvent("");
    }
    SandboxRig rig(json::object(), dir.path());
    rig.platform->analytics().logEvent("RewardedVideoShown");
    std::int64_t next = 0;
    // The first argument is a cursor: events numbered above it are returned, and next receives the
    // last number. Here 0 gives events 1 to 3 and sets next to 3, from where nothing more follows.
    const auto events = rig.sandbox().analyticsSince(0, &next);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].n, 1);
    EXPECT_EQ(events[0].name, "InterestitialShown");
    EXPECT_FALSE(events[0].param);
    EXPECT_EQ(toIso8601(events[0].time), "2025-01-01T00:00:00.000Z");
    EXPECT_EQ(events[1].param, "level");
    EXPECT_EQ(events[1].value, "3");
    EXPECT_EQ(toIso8601(events[1].time), "2025-01-01T00:00:01.000Z");
    // Logged by the second launch yet placed third: numbering goes on from what the file already
    // holds.
    EXPECT_EQ(events[2].name, "RewardedVideoShown");
    EXPECT_EQ(next, 3);
    EXPECT_TRUE(rig.sandbox().analyticsSince(3).empty());
}

// A run without a data directory keeps the newest events in memory and says once that it drops
// the oldest; a file keeps every event whatever the bound.
TEST(SandboxAnalytics, MemoryKeepsTheNewestEventsAndWarnsOnceWhenItDrops) {
    // No data directory is given, so this run uses the store in memory and its limit.
    SandboxRig rig;
    sdk::Analytics& analytics = rig.platform->analytics();
    const std::size_t limit = sdk::kInMemoryEventLimit;
    // Counting from 1 makes each event's value equal its number, so the checks below can tell
    // exactly which events were kept.
    for (std::size_t i = 1; i <= limit; ++i) analytics.logEvent("level_end", "level", std::to_string(i));
    EXPECT_FALSE(rig.engine->log().contains("drops the oldest")) << "nothing dropped while the store has room";
    // Five events beyond the limit push out numbers 1 to 5. The store still holds exactly the
    // limit, from 6 up to limit + 5.
    for (std::size_t i = limit + 1; i <= limit + 5; ++i) analytics.logEvent("level_end", "level", std::to_string(i));

    std::int64_t next = 0;
    const auto events = rig.sandbox().analyticsSince(0, &next);
    ASSERT_EQ(events.size(), limit);
    EXPECT_EQ(events.front().n, 6) << "the five oldest went; numbers are not reused";
    EXPECT_EQ(events.front().value, "6");
    EXPECT_EQ(events.back().value, std::to_string(limit + 5));
    EXPECT_EQ(next, static_cast<std::int64_t>(limit + 5));
    // With a cursor two short of the last number, just the last two events come back.
    EXPECT_EQ(rig.sandbox().analyticsSince(next - 2).size(), 2u);

    int warnings = 0;
    // Five events were dropped, but the log may hold only one such line; a warning for each drop
    // would flood a long session.
    for (const LogLine& line : rig.engine->log().since(0)) {
        if (line.text.find("Analytics: the store in memory keeps the newest " + std::to_string(limit)) != std::string::npos) {
            EXPECT_EQ(line.level, LogLevel::Warning);
            ++warnings;
        }
    }
    EXPECT_EQ(warnings, 1);

    test::TempDir dir;
    // The same kind of bound, set to 3, is passed to a store with a file. All five events must
    // remain, and with nothing dropped there is no notice to take.
    sdk::EventStore file(std::filesystem::path(dir.path()) / sdk::kAnalyticsFile, 3);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(file.append(UtcTime{}, "e", std::nullopt, std::nullopt));
    EXPECT_EQ(file.since(0, 100).size(), 5u);
    EXPECT_FALSE(file.takeNotice());
}

TEST(SandboxReview, RequestAndLaunchFollowTheScenario) {
    {
        SandboxRig rig;
        auto manager = rig.platform->storeReview().createReviewManager();
        auto request = manager->requestReviewFlow();
        // The request is an operation to be polled: result and error are read only after time has
        // passed.
        EXPECT_FALSE(request->done());
        rig.run(0.2);
        ASSERT_TRUE(request->done());
        EXPECT_EQ(request->error(), sdk::ReviewErrorCode::NoError);
        auto launch = manager->launchReviewFlow(request->result());
        rig.frames(1);
        EXPECT_TRUE(rig.sandbox().reviewSheetShown());
        rig.run(0.2);
        EXPECT_TRUE(launch->done());
        EXPECT_EQ(launch->error(), sdk::ReviewErrorCode::NoError);
        // A launch needs the info that a request returned; null is refused with InvalidRequest
        // even though the launch before it succeeded.
        auto again = manager->launchReviewFlow(nullptr);
        rig.frames(1);
        EXPECT_EQ(again->error(), sdk::ReviewErrorCode::InvalidRequest);
    }
    {
        // The scenario gives the errors as plain numbers: 2 reads back as StoreNotFound and 4 as
        // InternalError.
        SandboxRig rig(json{{"review", {{"request_error", 2}, {"launch_error", 4}}}});
        auto manager = rig.platform->storeReview().createReviewManager();
        auto request = manager->requestReviewFlow();
        rig.run(0.2);
        EXPECT_EQ(sdk::toString(request->error()), "StoreNotFound");
        EXPECT_FALSE(request->result());
        // The failed request returned no info, so one is made by hand. Passing null would end in
        // InvalidRequest, as above, and not reach the scenario's launch error.
        auto launch = manager->launchReviewFlow(std::make_shared<sdk::ReviewInfo>());
        rig.run(0.2);
        EXPECT_EQ(sdk::toString(launch->error()), "InternalError");
        // A number outside the named codes still prints, with the number in the text.
        EXPECT_EQ(sdk::toString(static_cast<sdk::ReviewErrorCode>(77)), "ErrorCode(77)");
    }
}

TEST(SandboxNative, QualityControlCallsAreNotedAndLogged) {
    SandboxRig rig;
    auto qc = rig.platform->nativeBridge().findClass("QualityControl");
    ASSERT_TRUE(qc);
    EXPECT_TRUE(qc->callStatic("create"));
    EXPECT_TRUE(qc->callStatic("start"));
    EXPECT_FALSE(qc->callStatic("stop"));
    EXPECT_FALSE(rig.platform->nativeBridge().findClass("Other"));
    // Only the accepted calls appear here. The refused "stop" is left out, unlike in calls(),
    // which the next test shows keeping refused ones too.
    EXPECT_EQ(rig.state()["native"], json::parse(R"([["QualityControl", "create"], ["QualityControl", "start"]])"));
    EXPECT_TRUE(rig.engine->log().contains("Native: QualityControl.start() called"));
}

// The app's calls in the order made, each with its frame (off the main thread: the last frame
// end's), a refused one too; a long session keeps only the newest.
TEST(SandboxCalls, AreNotedInOrderWithTheirFrameAndBounded) {
    SandboxRig rig;
    // Made before any frame has run, so it is noted with frame 0; the flag set here shows up as
    // "underAge" in the noted text.
    rig.platform->consent().requestConsentInfoUpdate({.tagForUnderAgeOfConsent = true}, [](std::optional<sdk::FormError>) {});
    rig.frames(2);
    rig.platform->remoteConfig().fetch(std::chrono::hours(12), [](const sdk::FetchResult&) {});
    auto qc = rig.platform->nativeBridge().findClass("QualityControl");
    // Joining at once keeps the order of calls fixed and makes sure the note is there before
    // calls() is read. The thread has no frame of its own, so the call is noted with frame 2.
    std::thread([&qc] { qc->callStatic("stop"); }).join();
    std::vector<std::pair<std::string, std::int64_t>> seen;
    for (const sdk::SdkCall& c : rig.sandbox().calls()) seen.emplace_back(c.what, c.frame);
    // The twelve hours passed to fetch() appear as 43200, the same span in seconds.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::int64_t>>{
                        {"consent.update(underAge)", 0}, {"remote.fetch(43200)", 2}, {"native.QualityControl.stop", 2}}));

    // More calls than the list may hold. The exact bound is left open: the check asks only that
    // fewer than 3000 remain and that the newest is still last.
    for (int i = 0; i < 3000; ++i) qc->callStatic("create");
    const auto kept = rig.sandbox().calls();
    EXPECT_LT(kept.size(), 3000u) << "a long session does not keep every call";
    EXPECT_EQ(kept.back().what, "native.QualityControl.create");
}

}  // namespace
}  // namespace mr::sdk_test
