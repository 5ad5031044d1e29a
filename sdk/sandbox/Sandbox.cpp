/*
 * Puts the simulated services, the driver's controls and the overlays' queries on top of one
 * shared Core. The services and the controls work on the same state there, guarded by the core's
 * mutex: a load, form or fetch that the scenario leaves open waits in the core until one of the
 * complete methods answers it. completeWaitingLoad and finishShow take the mutex themselves, so
 * methods here must have released it before they call them. SandboxPlatform wraps one Sandbox in
 * the form the engine installs, and sandboxOf finds it again.
 */
#include "sdk/sandbox/Sandbox.h"

#include "engine/core/Engine.h"
#include "sdk/analytics/EventSchema.h"
#include "sdk/sandbox/SandboxAds.h"
#include "sdk/sandbox/SandboxAnalytics.h"
#include "sdk/sandbox/SandboxConsent.h"
#include "sdk/sandbox/SandboxCore.h"
#include "sdk/sandbox/SandboxNativeBridge.h"
#include "sdk/sandbox/SandboxPlatform.h"
#include "sdk/sandbox/SandboxRemoteConfig.h"
#include "sdk/sandbox/SandboxStoreReview.h"

#include <algorithm>
#include <random>

namespace mr::sdk {

struct Sandbox::Impl {
    // The scenario is moved into the core in the initialiser list; the body reads the other
    // options afterwards, which that move leaves whole.
    Impl(Engine& engine, SandboxOptions options)
        : core(std::make_shared<Core>(engine, std::move(options.scenario))),
          ads(core), consent(core), remote(core), analytics(core), review(core), bridge(core) {
        core->remoteSource = options.remoteConfigSource;
        core->dataDir = options.dataDir;
        // The install id follows the engine's seed, so a seeded run names its install the same way
        // every time (an unseeded one, as a player's, has a fresh seed). Its own generator leaves
        // the game's draws as they are.
        std::mt19937_64 ids(engine.random().seed() ^ 0x9e3779b97f4a7c15ULL);
        // Drawn in a statement of its own because the order in which function arguments are
        // evaluated is not fixed: with two draws in one call the halves could change places from
        // compiler to compiler, and the same seed would name another install.
        const std::uint64_t idHigh = ids();
        // Without a data directory the store gets an empty path and not the bare file name, which
        // would point into the working directory.
        core->events = std::make_unique<EventStore>(options.dataDir.empty() ? std::filesystem::path() : options.dataDir / kAnalyticsFile,
                                                    kInMemoryEventLimit, schema::installIdFrom(idHigh, ids()));
        core->appVersion = options.appVersion;
        core->currentLevel = std::move(options.currentLevel);
        core->context = core->contextNow();
        // A problem with the store does not stop the sandbox from being built; it is logged and
        // the run goes on.
        if (!core->events->problem().empty()) {
            engine.log().warning("Analytics: " + core->events->problem() +
                                 "; events wait in memory (numbered on) and are stored once the file takes writes again");
        }
    }
    // Scheduled callbacks hold the core by shared pointer and may keep it past this object, so it
    // is shut down here explicitly and not left to its own destructor.
    ~Impl() { core->shutdown(); }

    // Must stay the first member: the services below are built from it, and members are built in
    // the order of their declaration.
    std::shared_ptr<Core> core;
    SandboxAds ads;
    SandboxConsent consent;
    SandboxRemoteConfig remote;
    SandboxAnalytics analytics;
    SandboxStoreReview review;
    SandboxNativeBridge bridge;
};

// Names match exactly and by case; an unknown one gives nullopt, which leaves the error reply to
// the caller.
std::optional<AdAction> adActionFromName(const std::string& name) {
    static const std::pair<const char*, AdAction> names[] = {{"close", AdAction::Close},       {"reward", AdAction::Reward},
                                                             {"click", AdAction::Click},       {"paid", AdAction::Paid},
                                                             {"fail_show", AdAction::FailShow}, {"impression", AdAction::Impression}};
    for (const auto& [n, a] : names) {
        if (name == n) return a;
    }
    return std::nullopt;
}

Sandbox::Sandbox(Engine& engine, SandboxOptions options) : impl_(std::make_unique<Impl>(engine, std::move(options))) {}

// Defined here and not in the header because the unique pointer can delete Impl only where its
// type is complete.
Sandbox::~Sandbox() = default;

Ads& Sandbox::ads() { return impl_->ads; }
Consent& Sandbox::consent() { return impl_->consent; }
RemoteConfig& Sandbox::remoteConfig() { return impl_->remote; }
Analytics& Sandbox::analytics() { return impl_->analytics; }
StoreReview& Sandbox::storeReview() { return impl_->review; }
NativeBridge& Sandbox::nativeBridge() { return impl_->bridge; }
EventStore& Sandbox::eventStore() { return *impl_->core->events; }

std::vector<SdkCall> Sandbox::calls() const {
    std::lock_guard lock(impl_->core->mutex);
    // A copy made under the lock, so the caller can walk it while other threads add calls.
    return {impl_->core->calls.begin(), impl_->core->calls.end()};
}

RemoteDefaults Sandbox::remoteDefaults() const {
    std::lock_guard lock(impl_->core->mutex);
    return impl_->core->remoteDefaults;
}

bool Sandbox::remoteFetchInFlight() const {
    std::lock_guard lock(impl_->core->mutex);
    return !impl_->core->httpPending.empty();
}

CallbackThread Sandbox::callbackThread() const {
    std::lock_guard lock(impl_->core->mutex);
    return impl_->core->scenario.thread;
}

void Sandbox::frameEnded() { impl_->core->frameEnded(); }

Scenario Sandbox::scenario() const {
    std::lock_guard lock(impl_->core->mutex);
    return impl_->core->scenario;
}

bool Sandbox::mergeScenario(const nlohmann::json& patch, std::string& error) {
    std::lock_guard lock(impl_->core->mutex);
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function. closeReviewSheet below needs it for the same reason.
    return sdk::mergeScenario(impl_->core->scenario, patch, error);
}

SandboxReply Sandbox::act(AdFormat format, AdAction action) { return actOnShownAd(*impl_->core, format, action); }

void Sandbox::setScenario(Scenario scenario) {
    std::lock_guard lock(impl_->core->mutex);
    // Ad loads already scheduled keep the fill, delay and message they copied when they started;
    // the new scenario counts for loads made after this.
    impl_->core->scenario = std::move(scenario);
}

void Sandbox::changeScenario(const std::function<void(Scenario&)>& change) {
    std::lock_guard lock(impl_->core->mutex);
    // The change runs with the lock held, so it sees and leaves a whole scenario, but it must not
    // call methods of this class that take the same lock.
    change(impl_->core->scenario);
}

namespace {

// "none" is missing on purpose from the accepted names: it falls through to nullopt and the driver
// gets `bad_args`.
std::optional<Fill> loadAnswer(const std::string& with) {
    if (with == "ad") return Fill::Ad;
    if (with == "error") return Fill::Error;
    if (with == "empty") return Fill::Empty;
    return std::nullopt;
}

SandboxReply badLoadAnswer(const std::string& with) {
    return SandboxReply::failure("bad_args", "\"with\": expected \"ad\", \"error\" or \"empty\", got '" + with + "'");
}

// A load left to the driver is answered with an ad, an error or nothing; "none" is no answer.
std::optional<SandboxReply> refuseNoAnswer(Fill fill) {
    // Refused before a queue is touched. Let through, it would use up the waiting load, which a
    // full-screen ad would report as empty and a banner as an error.
    if (fill != Fill::None) return std::nullopt;
    return SandboxReply::failure("bad_args", "a load is answered with an ad, an error or nothing, not \"none\"");
}

}  // namespace

SandboxReply Sandbox::completeLoad(AdFormat format, Fill fill, const std::string& message) {
    if (auto refused = refuseNoAnswer(fill)) return *refused;
    Core& core = *impl_->core;
    std::deque<std::function<void(Fill, const std::string&)>>* queue = nullptr;
    {
        std::lock_guard lock(core.mutex);
        // The index may create the entry for a format not loaded so far, so it needs the lock. The
        // pointer is used after the lock is released, which relies on entries keeping their
        // address in the map.
        queue = &core.formats[format].waiting;
    }
    // The default text is passed for each fill, but a full-screen load reads it only for an error.
    if (!completeWaitingLoad(core, *queue, fill, message.empty() ? "No fill" : message)) {
        return SandboxReply::failure("not_found", std::string("no ") + toString(format) + " load waits for an answer");
    }
    return SandboxReply::success();
}

SandboxReply Sandbox::completeLoad(AdFormat format, const std::string& with, const std::string& message) {
    const auto fill = loadAnswer(with);
    // A bad name is refused before a waiting load is taken, so the driver can try again with the
    // same load.
    return fill ? completeLoad(format, *fill, message) : badLoadAnswer(with);
}

SandboxReply Sandbox::completeBannerLoad(Fill fill, const std::string& message) {
    if (auto refused = refuseNoAnswer(fill)) return *refused;
    // The queue is only referred to here; it is read and changed inside the call, under the lock.
    if (!completeWaitingLoad(*impl_->core, impl_->core->waitingBanners, fill, message.empty() ? "No fill" : message)) {
        return SandboxReply::failure("not_found", "no banner load waits for an answer");
    }
    return SandboxReply::success();
}

SandboxReply Sandbox::completeBannerLoad(const std::string& with, const std::string& message) {
    const auto fill = loadAnswer(with);
    return fill ? completeBannerLoad(*fill, message) : badLoadAnswer(with);
}

SandboxReply Sandbox::completeConsent(const std::optional<std::string>& error) {
    std::optional<std::string> shown = error;
    // No value and an empty value differ: nullopt dismisses the form, while "" is an error without
    // a text and gets this one.
    if (shown && shown->empty()) shown = "The consent form failed.";
    if (!dismissConsentForm(*impl_->core, shown)) return SandboxReply::failure("not_found", "no consent form is on screen");
    return SandboxReply::success();
}

SandboxReply Sandbox::completeConsent(const std::string& with, const std::string& message) {
    if (with == "dismiss") return completeConsent(std::nullopt);
    // The message arrives as a set optional even when it is empty, so "error" with "" still fails
    // the form and does not dismiss it.
    if (with == "error") return completeConsent(message);
    return SandboxReply::failure("bad_args", "\"with\": expected \"dismiss\" or \"error\" for the consent form, got '" + with + "'");
}

SandboxReply Sandbox::completeRemote(FetchStatus status, const std::string& reason) {
    // A success keeps its empty reason; only a failed or cancelled fetch gets the default one.
    if (!completeWaitingFetch(*impl_->core, status,
                              reason.empty() && status != FetchStatus::Succeeded ? "answered by the driver" : reason)) {
        return SandboxReply::failure("not_found", "no fetch waits for an answer");
    }
    return SandboxReply::success();
}

SandboxReply Sandbox::completeRemote(const std::string& with, const std::string& message) {
    if (with == "succeeded") return completeRemote(FetchStatus::Succeeded, message);
    if (with == "failed") return completeRemote(FetchStatus::Failed, message);
    if (with == "cancelled") return completeRemote(FetchStatus::Cancelled, message);
    return SandboxReply::failure("bad_args",
                                 "\"with\": expected \"succeeded\", \"failed\" or \"cancelled\" for a fetch, got '" + with + "'");
}

SandboxReply Sandbox::closeReviewSheet() {
    if (!sdk::closeReviewSheet(*impl_->core)) return SandboxReply::failure("not_found", "no review sheet is on screen");
    return SandboxReply::success();
}

// Passes the shared pointer, not a reference, because the sample ad keeps a weak pointer to the
// core.
SandboxReply Sandbox::showSample(AdFormat format, const std::string& unit) { return showSampleAd(impl_->core, format, unit); }

SandboxReply Sandbox::showSampleBanner(const std::string& unit, AdSize size, AdPosition position) {
    // An adaptive size is replaced by the full width for the screen's present orientation,
    // whatever width or orientation came in; createBannerView then works out the pixels.
    if (size.adaptive()) size = impl_->ads.currentOrientationAnchoredAdaptiveBannerSize(AdSize::kFullWidth);
    auto view = impl_->ads.createBannerView(unit, size, position);
    view->loadAd({});
    // Locked only now, since building and loading the view take the same lock. The list keeps the
    // view alive: the core's own banner list holds just its record.
    std::lock_guard lock(impl_->core->mutex);
    impl_->core->samples.push_back(view);
    return SandboxReply::success();
}

nlohmann::json Sandbox::state() const {
    using nlohmann::json;
    Core& core = *impl_->core;
    // One lock for the whole report, so its counts and flags belong to the same moment.
    std::lock_guard lock(core.mutex);
    json out = json::object();
    out["thread"] = core.scenario.thread == CallbackThread::Main ? "main" : "worker";
    out["ads"] = {{"initCalls", core.initCalls}, {"initialized", core.initialized}};
    for (AdFormat f : kAllFullScreenFormats) {
        // Looked up with find, not the index, so that asking for the state adds no entry; a format
        // not used so far reports the default counts.
        auto it = core.formats.find(f);
        FormatCounts empty;
        const FormatCounts& c = it == core.formats.end() ? empty : it->second;
        bool ready = false;
        for (const FormatCounts::Live& l : c.live) {
            // The ad is known here by a weak pointer. Its state is read only while the locked
            // pointer keeps it alive, and an ad the app has let go no longer counts as ready.
            if (auto ad = l.ad.lock()) ready = ready || (l.state->loaded && !l.state->spent && !l.state->destroyed);
        }
        const bool showing = core.onScreen && core.onScreen->ad->format() == f;
        out[toString(f)] = {{"loads", c.loads},   {"pending", c.pending}, {"ready", ready},      {"showing", showing},
                            {"shows", c.shows},   {"destroyed", c.destroyed}, {"unit", c.unit}, {"waiting", c.waiting.size()},
                            {"closes", c.closes}, {"rewardedCloses", c.rewardedCloses}};
    }
    json banners = json::array();
    for (const auto& b : core.banners) {
        banners.push_back({{"id", b->id},
                           {"unit", b->unit},
                           {"width", b->size.width},
                           {"height", b->size.height},
                           {"adaptive", b->size.adaptive()},
                           {"position", static_cast<int>(b->position)},
                           {"loaded", b->loaded},
                           {"destroyed", b->destroyed}});
    }
    out["banners"] = banners;
    out["bannersBuilt"] = core.bannersBuilt;
    out["bannersWaiting"] = core.waitingBanners.size();
    out["consent"] = {{"updates", core.consentUpdates},   {"updated", core.consentUpdated},
                      {"status", toString(core.consentStatus)}, {"formAvailable", core.consentFormAvailable},
                      {"formLoads", core.formLoads},       {"formShows", core.formShows},
                      {"formShown", core.formShown}};
    json defaults = json::object();
    // Values are given as texts, and the JSON object sorts its keys; the order of registration is
    // kept by remoteDefaults() instead.
    for (const auto& [k, v] : core.remoteDefaults.entries()) defaults[k] = toText(v);
    out["remote"] = {{"source", core.remoteSource.empty() ? "scenario" : core.remoteSource},
                     {"dependencyChecks", core.dependencyChecks},
                     {"fetches", core.fetches},
                     {"fetchesFromCache", core.fetchesFromCache},
                     {"lastFetch", core.lastFetch},
                     {"fetchWaiting", static_cast<bool>(core.waitingFetch)},
                     {"activations", core.activations},
                     {"finished", core.fetchesFinished},
                     {"activated", core.activationsAnswered},
                     {"inFlight", static_cast<int>(core.httpPending.size())},
                     {"defaults", defaults},
                     {"active", core.active}};
    out["review"] = {{"requests", core.reviewRequests}, {"launches", core.reviewLaunches}, {"sheetShown", core.reviewSheetShown}};
    json native = json::array();
    // Two plain strings in braces make a JSON array, so each call is listed as a pair of class and
    // method.
    for (const auto& [cls, method] : core.nativeCalls) native.push_back({cls, method});
    out["native"] = native;
    return out;
}

std::optional<ShownAd> Sandbox::shownAd() const {
    Core& core = *impl_->core;
    std::lock_guard lock(core.mutex);
    if (!core.onScreen) return std::nullopt;
    const OnScreenAd& s = *core.onScreen;
    const double now = core.clockNow();
    ShownAd shown;
    shown.format = s.ad->format();
    shown.unit = s.ad->adUnitId();
    // With the watch ending at 12.0 this gives 2.5 at time 9.5, and 0 from 12.0 on, never a
    // negative number.
    shown.secondsLeft = std::max(0.0, s.watchEnds - now);
    shown.rewarded = s.rewarded;
    // Also true once the watch time is over, before the reward is delivered. This holds for ads
    // without a reward too, so it has to be read together with `rewarded`.
    shown.rewardEarned = s.rewardEarned || now >= s.watchEnds;
    return shown;
}

std::vector<ShownBanner> Sandbox::shownBanners() const {
    Core& core = *impl_->core;
    std::lock_guard lock(core.mutex);
    std::vector<ShownBanner> out;
    for (const auto& b : core.banners) {
        // A view that was built but has no ad yet is left out, as is a destroyed one.
        if (b->loaded && !b->destroyed) out.push_back({b->unit, b->position, b->size.width, b->size.height});
    }
    return out;
}

bool Sandbox::consentFormShown() const {
    std::lock_guard lock(impl_->core->mutex);
    return impl_->core->formShown;
}

bool Sandbox::reviewSheetShown() const {
    std::lock_guard lock(impl_->core->mutex);
    return impl_->core->reviewSheetShown;
}

// Tries the ad first, then the consent form, then the review sheet, and closes one of them at most
// for each call.
bool Sandbox::closeTopOverlay() {
    Core& core = *impl_->core;
    std::uint64_t token = 0;
    bool earned = false;
    {
        std::lock_guard lock(core.mutex);
        if (core.onScreen) {
            token = core.onScreen->token;
            // The player earns the reward only after the full watch time: for an ad opened at 10
            // with 5 seconds to watch, closing at 13 gives none and closing at 15 does.
            earned = core.clockNow() >= core.onScreen->watchEnds;
        }
    }
    // 0 means that no ad was found. finishShow() takes the lock itself, and the token makes it do
    // nothing should that ad have ended in between.
    if (token) {
        core.finishShow(token, earned);
        return true;
    }
    if (dismissConsentForm(core, std::nullopt)) return true;
    return sdk::closeReviewSheet(core);
}

std::vector<StoredEvent> Sandbox::analyticsSince(std::int64_t since, std::int64_t* next, std::size_t limit) const {
    auto events = impl_->core->events->since(since, limit);
    // With no new events the caller's own number comes back, so polling stays in place: after
    // events 41 to 43 the next number is 43, and it remains 43 until 44 is stored.
    if (next) *next = events.empty() ? since : events.back().n;
    return events;
}

SandboxPlatform::SandboxPlatform(Engine& engine, SandboxOptions options)
    : sandbox_(std::make_unique<Sandbox>(engine, std::move(options))) {}
SandboxPlatform::~SandboxPlatform() = default;
CallbackThread SandboxPlatform::callbackThread() const { return sandbox_->callbackThread(); }
Ads& SandboxPlatform::ads() { return sandbox_->ads(); }
Consent& SandboxPlatform::consent() { return sandbox_->consent(); }
RemoteConfig& SandboxPlatform::remoteConfig() { return sandbox_->remoteConfig(); }
Analytics& SandboxPlatform::analytics() { return sandbox_->analytics(); }
StoreReview& SandboxPlatform::storeReview() { return sandbox_->storeReview(); }
NativeBridge& SandboxPlatform::nativeBridge() { return sandbox_->nativeBridge(); }
void SandboxPlatform::frameEnded() { sandbox_->frameEnded(); }

SandboxPlatform& installSandboxPlatform(Engine& engine, SandboxOptions options) {
    auto platform = std::make_unique<SandboxPlatform>(engine, std::move(options));
    // Taken before the pointer is moved away; it refers to the object itself, which does not move
    // when its ownership passes on.
    SandboxPlatform& ref = *platform;
    installPlatform(engine, std::move(platform));
    return ref;
}

Sandbox* sandboxOf(const Engine& engine) {
    // The cast gives null when another kind of platform is installed or there is none, so callers
    // must be ready for null.
    auto* p = dynamic_cast<SandboxPlatform*>(platformOf(engine));
    return p ? &p->sandbox() : nullptr;
}

}  // namespace mr::sdk
