// The ads SDK stand-in against the scenario: fills, latencies, the simulated user, can-show,
// destroy, listener removal, banners and what the driver acts on.
#include "tests/sdk/SandboxRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace mr::sdk_test {
namespace {

using nlohmann::json;
using sdk::AdError;
using sdk::AdFormat;

// Every load ends in one of three shapes.
struct LoadOutcome {
    // Set by the callback itself, because an empty answer brings neither ad nor error and would
    // otherwise look like a load still pending.
    bool done = false;
    bool gotAd = false;
    std::optional<std::string> error;
    // This reference keeps a loaded ad alive. The sandbox reports "ready" for ads still held, so
    // letting the outcome go can turn it false.
    std::shared_ptr<sdk::FullScreenAd> ad;
};

// The typed loads take callbacks for their own ad class, so this is a template that stores the ad
// as its base class. The callback holds out by reference: the outcome must still exist when a
// later frame delivers the answer.
template <class Ad>
sdk::AdLoadCallback<Ad> recordInto(LoadOutcome& out) {
    return [&out](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
        out.done = true;
        out.gotAd = ad != nullptr;
        out.ad = ad;
        if (error) out.error = error->message;
    };
}

// Only starts the load. out is filled once frames have run, so callers run the rig before they
// look at it.
void load(SandboxRig& rig, AdFormat format, LoadOutcome& out) {
    sdk::Ads& ads = rig.ads();
    const sdk::AdRequest request;
    // There is no default case: a format added to the enum would start no load and leave done
    // false until it gets a case here.
    switch (format) {
    case AdFormat::Interstitial: ads.loadInterstitial("unit-i", request, recordInto<sdk::InterstitialAd>(out)); break;
    case AdFormat::Rewarded: ads.loadRewarded("unit-r", request, recordInto<sdk::RewardedAd>(out)); break;
    case AdFormat::RewardedInterstitial:
        ads.loadRewardedInterstitial("unit-ri", request, recordInto<sdk::RewardedInterstitialAd>(out));
        break;
    case AdFormat::AppOpen: ads.loadAppOpen("unit-o", ScreenOrientation::Portrait, request, recordInto<sdk::AppOpenAd>(out)); break;
    }
}

// Shows any kind; rewarded kinds record what the reward callback received.
void show(sdk::FullScreenAd& ad, std::vector<std::string>& events) {
    // The kinds share no show() signature, as the rewarded ones take a callback, so the kind is
    // found by cast. An ad of another class would fall through without showing.
    if (auto* i = dynamic_cast<sdk::InterstitialAd*>(&ad)) return i->show();
    if (auto* o = dynamic_cast<sdk::AppOpenAd*>(&ad)) return o->show();
    // An empty reward is written down too, so a reward callback run without a reward would appear
    // as an extra entry in the lists compared.
    auto reward = [&events](std::optional<sdk::Reward> r) { events.push_back(r ? "reward" : "no reward"); };
    if (auto* r = dynamic_cast<sdk::RewardedAd*>(&ad)) return r->show(reward);
    if (auto* ri = dynamic_cast<sdk::RewardedInterstitialAd*>(&ad)) return ri->show(reward);
}

// One shared list records the order of the six events relative to one another. Call this before
// show(), or the opening may be missed; the list must outlive the callbacks, which hold it by
// reference.
void listen(sdk::FullScreenAd& ad, std::vector<std::string>& events) {
    ad.onAdFullScreenContentOpened.add([&events] { events.push_back("opened"); });
    ad.onAdFullScreenContentClosed.add([&events] { events.push_back("closed"); });
    ad.onAdImpressionRecorded.add([&events] { events.push_back("impression"); });
    ad.onAdClicked.add([&events] { events.push_back("clicked"); });
    ad.onAdFullScreenContentFailed.add([&events](const AdError& e) { events.push_back("failed: " + e.message); });
    ad.onAdPaid.add([&events](const sdk::AdValue& v) { events.push_back("paid " + v.currencyCode + " " + std::to_string(v.value)); });
}

class EveryFormat : public ::testing::TestWithParam<AdFormat> {
protected:
    // Loads an ad of the format, then shows it with every event recorded into `events`.
    void showLoaded(SandboxRig& rig, std::vector<std::string>& events) {
        // out goes away when the helper returns, so the test keeps no reference to the shown ad.
        // Its later events still have to arrive.
        LoadOutcome out;
        load(rig, GetParam(), out);
        rig.run(1);
        ASSERT_TRUE(out.ad);
        listen(*out.ad, events);
        show(*out.ad, events);
    }
    // Wraps the keys for the tested format: for an interstitial, {"fill": "none"} becomes {"ads":
    // {"interstitial": {"fill": "none"}}}. Settings not named keep their defaults.
    json formatPatch(const json& keys) const { return {{"ads", {{sdk::toString(GetParam()), keys}}}}; }
    bool rewarded() const { return GetParam() == AdFormat::Rewarded || GetParam() == AdFormat::RewardedInterstitial; }
};

TEST_P(EveryFormat, LoadAnswersAsTheFillSaysAfterItsLatency) {
    struct Case {
        const char* fill;
        bool ad;
        std::optional<std::string> error;
    };
    for (const Case& c : {Case{"ad", true, std::nullopt}, Case{"error", false, "Network down"}, Case{"empty", false, std::nullopt}}) {
        SCOPED_TRACE(c.fill);
        SandboxRig rig(formatPatch({{"fill", c.fill}, {"latency", 0.5}, {"message", "Network down"}}));
        LoadOutcome out;
        load(rig, GetParam(), out);
        // 0.45 s is short of the 0.5 s latency and the further 0.1 s passes it, about three frames
        // of 1/60 s on either side.
        rig.run(0.45);
        EXPECT_FALSE(out.done) << "answered before the latency";
        EXPECT_EQ(rig.state()[sdk::toString(GetParam())]["pending"], 1);
        rig.run(0.1);
        ASSERT_TRUE(out.done);
        EXPECT_EQ(out.gotAd, c.ad);
        EXPECT_EQ(out.error, c.error);
        const json s = rig.state()[sdk::toString(GetParam())];
        EXPECT_EQ(s["loads"], 1);
        EXPECT_EQ(s["pending"], 0);
        EXPECT_EQ(s["ready"], c.ad);
        if (out.ad) {
            EXPECT_TRUE(out.ad->canShowAd());
        }
    }
}

TEST_P(EveryFormat, WatchedAdRunsItsEventsInOrderAndIsSpent) {
    SandboxRig rig(formatPatch({{"watch_seconds", 2}, {"paid", {{"currency", "EUR"}, {"value", 4200}}}}));
    LoadOutcome out;
    load(rig, GetParam(), out);
    rig.run(1);
    ASSERT_TRUE(out.ad);
    std::vector<std::string> events;
    listen(*out.ad, events);
    show(*out.ad, events);
    // Checked before a frame runs: show() itself spends the ad, not the delivery of its opening
    // event.
    EXPECT_FALSE(out.ad->canShowAd()) << "a shown ad is spent";
    // Two frames deliver the opening events but are far short of the 2 s watch time, so neither
    // reward nor close can be in the list yet.
    rig.frames(2);
    const std::vector<std::string> opening = {"opened", "impression", "paid EUR 4200"};
    EXPECT_EQ(events, opening);
    EXPECT_TRUE(rig.state()[sdk::toString(GetParam())]["showing"]);
    ASSERT_TRUE(rig.sandbox().shownAd());
    EXPECT_EQ(rig.sandbox().shownAd()->rewarded, rewarded());
    rig.run(2);
    std::vector<std::string> all = opening;
    // The reward has to come before the close, which is then counted as a rewarded one.
    if (rewarded()) all.push_back("reward");
    all.push_back("closed");
    EXPECT_EQ(events, all);
    const json s = rig.state()[sdk::toString(GetParam())];
    EXPECT_FALSE(s["showing"]);
    EXPECT_EQ(s["shows"], 1);
    EXPECT_FALSE(s["ready"]);
    EXPECT_EQ(s["closes"], 1);
    EXPECT_EQ(s["rewardedCloses"], rewarded() ? 1 : 0);

    // Shown again: refused with the failed-to-show event, nothing opens.
    events.clear();
    // The refusal arrives through the failed event, not as a result of show(). For the rewarded
    // kinds the reward callback must stay silent, or the list would hold a second entry.
    show(*out.ad, events);
    rig.frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"failed: The ad has already been shown."});
}

TEST_P(EveryFormat, UsersThatCloseEarlyClickOrWaitForTheDriver) {
    {
        // A null "paid" keeps the ad from paying by itself; the driver can still make it pay, as
        // the last case shows.
        SandboxRig rig(formatPatch({{"user", "close_early"}, {"paid", nullptr}}));
        std::vector<std::string> events;
        showLoaded(rig, events);
        rig.frames(3);
        EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "closed"})) << "no reward when closed early";
        EXPECT_EQ(rig.state()[sdk::toString(GetParam())]["closes"], 1);
        EXPECT_EQ(rig.state()[sdk::toString(GetParam())]["rewardedCloses"], 0);
    }
    {
        SandboxRig rig(formatPatch({{"user", "click"}, {"paid", nullptr}, {"watch_seconds", 1}}));
        std::vector<std::string> events;
        showLoaded(rig, events);
        rig.run(1.1);
        std::vector<std::string> expected = {"opened", "impression", "clicked"};
        if (rewarded()) expected.push_back("reward");
        expected.push_back("closed");
        EXPECT_EQ(events, expected);
    }
    {
        SandboxRig rig(formatPatch({{"user", "driver"}, {"paid", nullptr}}));
        std::vector<std::string> events;
        showLoaded(rig, events);
        rig.run(30);
        EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression"})) << "stays on screen";
        EXPECT_TRUE(rig.sandbox().act(GetParam(), sdk::AdAction::Click).ok);
        // The scenario's "paid" is null here, so the amount does not come from it: the action pays
        // USD 1000, as the list below shows.
        EXPECT_TRUE(rig.sandbox().act(GetParam(), sdk::AdAction::Paid).ok);
        // act() refuses a reward for interstitial and app-open ads, so ok is true just for the two
        // rewarded formats.
        EXPECT_EQ(rig.sandbox().act(GetParam(), sdk::AdAction::Reward).ok, rewarded());
        EXPECT_TRUE(rig.sandbox().act(GetParam(), sdk::AdAction::Close).ok);
        rig.frames(2);
        std::vector<std::string> expected = {"opened", "impression", "clicked", "paid USD 1000"};
        if (rewarded()) expected.push_back("reward");
        expected.push_back("closed");
        EXPECT_EQ(events, expected);
        EXPECT_EQ(rig.state()[sdk::toString(GetParam())]["rewardedCloses"], rewarded() ? 1 : 0)
            << "the driver's reward counts for the close that follows it";
        // The ad is already closed, so the driver has nothing to act on and gets an error code,
        // not a second close.
        const auto none = rig.sandbox().act(GetParam(), sdk::AdAction::Close);
        EXPECT_FALSE(none.ok);
        EXPECT_EQ(none.code, "not_found");
    }
}

TEST_P(EveryFormat, FailShowAndDestroy) {
    SandboxRig rig(formatPatch({{"fail_show", true}}));
    // Two ads, one to fail on show and one to destroy. Both are under fail_show, yet the second
    // reports that it can show: the failure appears at show() and not in canShowAd().
    LoadOutcome first, second;
    load(rig, GetParam(), first);
    load(rig, GetParam(), second);
    rig.run(1);
    std::vector<std::string> events;
    listen(*first.ad, events);
    show(*first.ad, events);
    rig.frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"failed: The scenario makes this ad fail to show."});
    EXPECT_FALSE(rig.state()[sdk::toString(GetParam())]["showing"]);
    EXPECT_EQ(rig.state()[sdk::toString(GetParam())]["closes"], 0) << "an ad that failed to show was never closed";

    ASSERT_TRUE(second.ad->canShowAd());
    second.ad->destroy();
    // The second destroy() must do nothing, as the count of 1 below shows.
    second.ad->destroy();
    EXPECT_FALSE(second.ad->canShowAd()) << "a destroyed ad cannot show";
    EXPECT_EQ(rig.state()[sdk::toString(GetParam())]["destroyed"], 1);
}

TEST_P(EveryFormat, PendingLoadWaitsForTheDriver) {
    SandboxRig rig(formatPatch({{"fill", "none"}}));
    LoadOutcome first, second;
    // With fill "none" time alone brings no answer; both loads queue until completeLoad() takes
    // the oldest.
    load(rig, GetParam(), first);
    load(rig, GetParam(), second);
    rig.run(60);
    EXPECT_FALSE(first.done);
    EXPECT_EQ(rig.state()[sdk::toString(GetParam())]["waiting"], 2);
    EXPECT_TRUE(rig.sandbox().completeLoad(GetParam(), "error", "Timeout").ok);
    rig.frames(1);
    EXPECT_EQ(first.error, "Timeout") << "the oldest load is answered first";
    EXPECT_FALSE(second.done);
    EXPECT_TRUE(rig.sandbox().completeLoad(GetParam(), "ad", "").ok);
    rig.frames(1);
    EXPECT_TRUE(second.gotAd);
    EXPECT_EQ(rig.sandbox().completeLoad(GetParam(), "ad", "").code, "not_found");
    // No load is waiting now, yet an unknown word gives bad_args and not not_found: the answer is
    // checked before the queue.
    EXPECT_EQ(rig.sandbox().completeLoad(GetParam(), "maybe", "").code, "bad_args");
}

// The typed answers: a scenario changed in place from code leaves the next load to the caller,
// who answers it without a message ("No fill" stands in) and cannot answer it with "none".
TEST_P(EveryFormat, TypedAnswersCompleteTheLoadsAChangedScenarioLeavesWaiting) {
    SandboxRig rig;
    rig.sandbox().changeScenario([this](sdk::Scenario& s) { s.ads.of(GetParam()).fill = sdk::Fill::None; });
    LoadOutcome first, second;
    load(rig, GetParam(), first);
    load(rig, GetParam(), second);
    rig.run(5);
    ASSERT_FALSE(first.done);
    EXPECT_EQ(rig.sandbox().completeLoad(GetParam(), sdk::Fill::None).code, "bad_args");
    EXPECT_EQ(rig.state()[sdk::toString(GetParam())]["waiting"], 2) << "a refused answer leaves the load waiting";
    EXPECT_TRUE(rig.sandbox().completeLoad(GetParam(), sdk::Fill::Error).ok);
    // The queue is answered oldest first, so the error went to the first load and this empty
    // answer goes to the second.
    EXPECT_TRUE(rig.sandbox().completeLoad(GetParam(), sdk::Fill::Empty).ok);
    rig.frames(1);
    EXPECT_EQ(first.error, "No fill");
    EXPECT_TRUE(second.done);
    EXPECT_FALSE(second.gotAd || second.error) << "an empty answer brings neither an ad nor an error";

    // Replaces the whole scenario and so undoes the fill of None set in place above; the third
    // load needs no driver.
    rig.sandbox().setScenario(sdk::Scenario::defaults());
    LoadOutcome third;
    load(rig, GetParam(), third);
    rig.run(1);
    EXPECT_TRUE(third.gotAd) << "the whole scenario set back answers on its own again";
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat,
                         ::testing::Values(AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial, AdFormat::AppOpen),
                         [](const auto& p) { return std::string(sdk::toString(p.param)); });

TEST(SandboxAds, RemovedListenersAreNotCalled) {
    SandboxRig rig;
    LoadOutcome out;
    load(rig, AdFormat::Interstitial, out);
    rig.run(1);
    int kept = 0, removed = 0;
    out.ad->onAdFullScreenContentOpened.add([&kept] { ++kept; });
    const sdk::ListenerId id = out.ad->onAdFullScreenContentOpened.add([&removed] { ++removed; });
    EXPECT_TRUE(out.ad->onAdFullScreenContentOpened.remove(id));
    EXPECT_FALSE(out.ad->onAdFullScreenContentOpened.remove(id));
    // The cast is to a reference, so an ad of the wrong class would throw std::bad_cast instead of
    // giving a null pointer.
    dynamic_cast<sdk::InterstitialAd&>(*out.ad).show();
    rig.frames(2);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 0);
}

TEST(SandboxAds, InitialisationAnswersAfterItsLatencyOrNever) {
    {
        SandboxRig rig(json{{"ads", {{"init", {{"latency", 0.25}}}}}});
        bool done = false;
        rig.ads().initialize([&done](const sdk::InitializationStatus&) { done = true; });
        // 0.2 s is before the 0.25 s latency, and 0.3 s in total is after it.
        rig.run(0.2);
        EXPECT_FALSE(done);
        rig.run(0.1);
        EXPECT_TRUE(done);
    }
    {
        SandboxRig rig(json{{"ads", {{"init", {{"answer", false}}}}}});
        bool done = false;
        rig.ads().initialize([&done](const sdk::InitializationStatus&) { done = true; });
        rig.run(10);
        EXPECT_FALSE(done);
        EXPECT_EQ(rig.state()["ads"]["initCalls"], 1);
    }
}

TEST(SandboxBanners, ViewsLoadFailAndStopReportingOnceDestroyed) {
    SandboxRig rig(json{{"ads", {{"banner", {{"paid", {{"currency", "USD"}, {"value", 10}}}}}}}});
    std::vector<std::string> events;
    // name is captured by copy because the argument is a temporary string that ends with the call;
    // events is captured by reference and has to outlive the views' callbacks.
    auto listenTo = [&events](sdk::BannerView& view, const std::string& name) {
        view.onAdLoaded.add([&events, name] { events.push_back(name + " loaded"); });
        view.onAdLoadFailed.add([&events, name](const AdError& e) { events.push_back(name + " failed: " + e.message); });
        view.onAdPaid.add([&events, name](const sdk::AdValue& v) { events.push_back(name + " paid " + std::to_string(v.value)); });
    };
    auto simple = rig.ads().createBannerView("b1", sdk::AdSize::Banner(), sdk::AdPosition::Bottom);
    auto adaptive = rig.ads().createBannerView("b2", rig.ads().currentOrientationAnchoredAdaptiveBannerSize(sdk::AdSize::kFullWidth),
                                               sdk::AdPosition::Top);
    auto big = rig.ads().createBannerView("b3", sdk::AdSize::MediumRectangle(), sdk::AdPosition::BottomLeft);
    listenTo(*simple, "simple");
    listenTo(*adaptive, "adaptive");
    listenTo(*big, "big");
    simple->loadAd({});
    adaptive->loadAd({});
    big->loadAd({});
    big->destroy();  // destroyed with its load outstanding: it reports nothing
    rig.run(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"simple loaded", "simple paid 10", "adaptive loaded", "adaptive paid 10"}));
    EXPECT_EQ(adaptive->size().width, 360) << "full width of the portrait screen, 720 pixels";
    EXPECT_EQ(adaptive->size().height, 54);

    std::string error;
    // The merge changes the named keys of the running scenario and leaves "paid" set, but a failed
    // load pays nothing.
    ASSERT_TRUE(rig.sandbox().mergeScenario({{"ads", {{"banner", {{"fill", "error"}, {"message", "No fill"}}}}}}, error));
    events.clear();
    simple->loadAd({});
    rig.run(0.5);
    EXPECT_EQ(events, std::vector<std::string>{"simple failed: No fill"});

    const json banners = rig.state()["banners"];
    ASSERT_EQ(banners.size(), 3u);
    // "loaded" is still true although the reload failed: a failure does not clear what the first
    // load set. Ids count from 1 in the order built.
    EXPECT_EQ(banners[0], (json{{"id", 1}, {"unit", "b1"}, {"width", 320}, {"height", 50}, {"adaptive", false}, {"position", 1}, {"loaded", true}, {"destroyed", false}}));
    EXPECT_EQ(banners[2]["destroyed"], true);
    // This view was destroyed before its load was answered, so it did not become loaded.
    EXPECT_EQ(banners[2]["loaded"], false);
    EXPECT_EQ(rig.sandbox().shownBanners().size(), 2u);
}

// A long session shows and destroys banners every level: the state keeps the views still alive
// and the newest destroyed ones, in the order built, and counts every view built.
TEST(SandboxBanners, ManyLevelsOfViewsKeepTheListBounded) {
    SandboxRig rig(json{{"ads", {{"banner", {{"latency", 0}}}}}});
    auto kept = rig.ads().createBannerView("kept", sdk::AdSize::Banner(), sdk::AdPosition::Top);
    kept->loadAd({});
    constexpr int kLevels = 300;
    for (int level = 0; level < kLevels; ++level) {
        auto simple = rig.ads().createBannerView("simple", sdk::AdSize::Banner(), sdk::AdPosition::Bottom);
        auto big = rig.ads().createBannerView("big", sdk::AdSize::MediumRectangle(), sdk::AdPosition::BottomLeft);
        simple->loadAd({});
        big->loadAd({});
        // The loads must be answered before the views are destroyed, since the checks below expect
        // "loaded" to be true on the destroyed ones.
        rig.frames(2);
        simple->destroy();
        big->destroy();
        big->destroy();  // a second destroy changes nothing
    }
    auto last = rig.ads().createBannerView("last", sdk::AdSize::Banner(), sdk::AdPosition::Bottom);
    last->loadAd({});
    rig.frames(2);

    const json state = rig.state();
    const json& banners = state["banners"];
    constexpr std::size_t kKept = 32;  // destroyed views the state keeps
    ASSERT_EQ(banners.size(), kKept + 2) << "two live views and the newest destroyed ones";
    // 300 levels of two views plus kept and last make 602, though the list holds just 34.
    EXPECT_EQ(state["bannersBuilt"], 2 * kLevels + 2);
    EXPECT_EQ(banners.front()["id"], 1);
    EXPECT_EQ(banners.front()["unit"], "kept");
    EXPECT_EQ(banners.front()["loaded"], true);
    EXPECT_EQ(banners.front()["destroyed"], false);
    for (std::size_t i = 1; i + 1 < banners.size(); ++i) {
        // Ids 1 and 602 are live and 2 to 601 destroyed, of which the newest 32 are 570 to 601.
        // Here i = 1 gives 601 - 32 + 1 = 570, and i = 32 gives 601, the last level's second view.
        EXPECT_EQ(banners[i]["id"], 2 * kLevels + 1 - static_cast<int>(kKept) + static_cast<int>(i)) << i;
        EXPECT_EQ(banners[i]["destroyed"], true) << i;
        EXPECT_EQ(banners[i]["loaded"], true) << i;
    }
    EXPECT_EQ(banners[kKept]["unit"], "big");
    EXPECT_EQ(banners.back()["id"], 2 * kLevels + 2);
    EXPECT_EQ(banners.back()["destroyed"], false);
    EXPECT_EQ(rig.sandbox().shownBanners().size(), 2u);
}

// Loaded ads the app lets go leave nothing behind, and readiness still follows the one held.
TEST(SandboxAds, ReadinessFollowsTheAdsStillHeldAfterManyLoads) {
    SandboxRig rig(json{{"ads", {{"interstitial", {{"latency", 0}}}}}});
    for (int i = 0; i < 200; ++i) {
        // Scoped to the loop body, so the last reference the test holds goes at the end of each
        // round.
        LoadOutcome dropped;
        load(rig, AdFormat::Interstitial, dropped);
        rig.frames(2);
        ASSERT_TRUE(dropped.gotAd) << i;
    }
    EXPECT_EQ(rig.state()["interstitial"]["ready"], false) << "every loaded ad was let go";
    LoadOutcome held;
    load(rig, AdFormat::Interstitial, held);
    rig.frames(2);
    EXPECT_EQ(rig.state()["interstitial"]["ready"], true);
    // 200 dropped loads plus the held one; the count does not fall when an ad is let go.
    EXPECT_EQ(rig.state()["interstitial"]["loads"], 201);
}

}  // namespace
}  // namespace mr::sdk_test

namespace mr::sdk_test {
namespace {

// With "thread": "worker" every callback runs off the main thread, and the frame that makes it
// due returns only after it ran.
TEST(SandboxWorkerThread, CallbacksArriveOffTheMainThreadWithinTheirFrame) {
    SandboxRig rig(nlohmann::json{{"thread", "worker"}, {"ads", {{"interstitial", {{"watch_seconds", 1}}}}}});
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because the worker thread counts while the main thread owns and reads them.
    std::atomic<int> offMain{0}, onMain{0};
    // Picks the counter by the calling thread, then increments it. The copies of note that the
    // listeners keep refer to these same locals.
    auto note = [&] { (std::this_thread::get_id() == main ? onMain : offMain)++; };
    std::shared_ptr<sdk::InterstitialAd> ad;
    rig.ads().initialize([&](const sdk::InitializationStatus&) { note(); });
    rig.ads().loadInterstitial("u", {}, [&](std::shared_ptr<sdk::InterstitialAd> loaded, std::optional<sdk::AdError>) {
        note();
        ad = loaded;
        // The layer may act from the callback: attach handlers and show at once.
        ad->onAdFullScreenContentOpened.add(note);
        ad->onAdFullScreenContentClosed.add(note);
        ad->show();
    });
    auto banner = rig.ads().createBannerView("b", sdk::AdSize::Banner(), sdk::AdPosition::Top);
    banner->onAdLoaded.add(note);
    banner->loadAd({});
    rig.platform->consent().requestConsentInfoUpdate({}, [&](std::optional<sdk::FormError>) { note(); });
    rig.platform->remoteConfig().checkAndFixDependencies([&](sdk::DependencyStatus) { note(); });
    // 0.6 s is enough for the default latencies but ends before the 1 s watch is over, so the
    // close is not counted yet.
    rig.run(0.6);
    // Init, consent, dependencies, banner, load, and the opening of the ad the load callback
    // showed: each by the end of the frame it became due in.
    EXPECT_EQ(offMain.load(), 6);
    // The ad opened within the first 0.6 s and is watched for 1 s, so it closes by about 1.6 s;
    // this brings the total to 1.7 s.
    rig.run(1.1);
    EXPECT_EQ(offMain.load(), 7) << "and the close";
    EXPECT_EQ(onMain.load(), 0);
}

}  // namespace
}  // namespace mr::sdk_test
