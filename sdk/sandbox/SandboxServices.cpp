/*
 * Stands in for the consent, remote configuration, analytics, store review and native services on
 * one shared Core. A typical call locks core->mutex, counts itself and copies the scenario, then
 * schedules a task that updates state and hands the app's callback to core->deliver or completes
 * an operation. Consent forms and review sheets can stay open until dismissConsentForm or
 * closeReviewSheet ends them, and a fetch can wait for completeWaitingFetch. Remote values pass
 * through core->fetched and core->active before getValue sees them. Forms, review managers and
 * native classes hold Core weakly, so they do not keep it alive.
 */
#include "sdk/sandbox/SandboxServices.h"

#include "engine/core/Engine.h"
#include "sdk/sandbox/RemoteCache.h"
#include "sdk/sandbox/RemoteSource.h"

#include <thread>

namespace mr::sdk {

namespace {

// The form that loadForm gives to the app. Whether a form is up is kept in Core and not here, so
// two form objects still share one screen. A form that outlives Core does nothing when shown and
// does not call onDismissed.
class SandboxConsentForm final : public ConsentForm {
public:
    explicit SandboxConsentForm(std::weak_ptr<Core> core) : core_(std::move(core)) {}
    void show(std::function<void(std::optional<FormError>)> onDismissed) override {
        auto core = core_.lock();
        if (!core) return;
        ConsentScenario sc;
        {
            std::lock_guard lock(core->mutex);
            sc = core->scenario.consent;
            ++core->formShows;
            if (core->formShown) {
                // One form at a time: a second show is refused at once.
                auto done = std::move(onDismissed);
                // The refusal becomes a timeline entry due at the current clock value, pushed
                // while the lock is still held, with its number taken from nextSeq. The callback
                // stored for the form already on screen is left as it was.
                if (done) core->timeline.push_back({core->clockNow(), core->nextSeq++, [core, done] {
                    core->deliver([done] { done(FormError{5, "The consent form is already on screen."}); });
                }});
                return;
            }
            core->formShown = true;
            core->formDismissed = std::move(onDismissed);
        }
        // With another user setting the form stays up until something else calls
        // dismissConsentForm; here the sandbox dismisses it itself after the latency.
        if (sc.user == SheetUser::Dismiss) {
            core->schedule(sc.latency, [core, error = sc.show_error] { dismissConsentForm(*core, error); });
        }
    }

private:
    std::weak_ptr<Core> core_;
};

// An absent message means success and stays absent, so callbacks tell success from failure by
// whether an error is present.
std::optional<FormError> formError(const std::optional<std::string>& message) {
    if (!message) return std::nullopt;
    return FormError{1, *message};
}

}  // namespace

// Takes the form down and passes the outcome to the callback stored by show. It returns false when
// no form is up, so a second dismissal has no effect. The state is cleared before the callback is
// delivered, which lets onDismissed show a form again.
bool dismissConsentForm(Core& core, const std::optional<std::string>& error) {
    std::function<void(std::optional<FormError>)> done;
    {
        std::lock_guard lock(core.mutex);
        if (!core.formShown) return false;
        core.formShown = false;
        done = std::move(core.formDismissed);
        core.formDismissed = nullptr;
        // Dismissal without an error turns Required into Obtained; with an error, or from another
        // status, the status stays as it was.
        if (!error && core.consentStatus == ConsentStatus::Required) core.consentStatus = ConsentStatus::Obtained;
    }
    if (done) core.deliver([done, e = formError(error)] { done(e); });
    return true;
}

void SandboxConsent::requestConsentInfoUpdate(const ConsentRequestParameters&, std::function<void(std::optional<FormError>)> onUpdated) {
    auto core = core_;
    ConsentScenario sc;
    {
        std::lock_guard lock(core->mutex);
        ++core->consentUpdates;
        sc = core->scenario.consent;
    }
    core->schedule(sc.latency, [core, sc, onUpdated] {
        {
            std::lock_guard lock(core->mutex);
            // A failed update keeps the status and form availability that were there before. On
            // success they are stored before onUpdated is delivered, so the callback can read them
            // through consentStatus and isConsentFormAvailable.
            if (!sc.update_error) {
                core->consentUpdated = true;
                core->consentStatus = sc.status;
                core->consentFormAvailable = sc.form_available;
            }
        }
        if (onUpdated) core->deliver([onUpdated, e = formError(sc.update_error)] { onUpdated(e); });
    });
}

bool SandboxConsent::isConsentFormAvailable() const {
    std::lock_guard lock(core_->mutex);
    return core_->consentFormAvailable;
}

ConsentStatus SandboxConsent::consentStatus() const {
    std::lock_guard lock(core_->mutex);
    return core_->consentStatus;
}

void SandboxConsent::loadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
    auto core = core_;
    ConsentScenario sc;
    bool available = false;
    {
        std::lock_guard lock(core->mutex);
        ++core->formLoads;
        sc = core->scenario.consent;
        // Availability is sampled at the call, so an update that finishes during the latency does
        // not help this load. The app needs to wait for onUpdated before it loads the form.
        available = core->consentFormAvailable;
    }
    core->schedule(sc.latency, [core, sc, available, onLoaded] {
        if (!onLoaded) return;
        // The callback gets either a form or an error, not both. The scenario's message wins;
        // without one, a missing form is reported with the default text.
        if (sc.form_error || !available) {
            const FormError error{2, sc.form_error.value_or("No consent form is available.")};
            core->deliver([onLoaded, error] { onLoaded(nullptr, error); });
            return;
        }
        auto form = std::make_shared<SandboxConsentForm>(core);
        core->deliver([onLoaded, form] { onLoaded(form, std::nullopt); });
    });
}

// --- remote configuration

namespace {

// Counts a call and takes the remote scenario as it stands.
RemoteScenario countCall(Core& core, int& counter) {
    std::lock_guard lock(core.mutex);
    ++counter;
    // Returned by value, so callers work from a snapshot once the lock is gone, and later scenario
    // changes do not touch a call under way.
    return core.scenario.remote;
}

}  // namespace

void SandboxRemoteConfig::checkAndFixDependencies(std::function<void(DependencyStatus)> onChecked) {
    auto core = core_;
    const RemoteScenario sc = countCall(*core, core->dependencyChecks);
    core->schedule(sc.latency, [core, onChecked, status = sc.dependencies] {
        if (onChecked) core->deliver([onChecked, status] { onChecked(status); });
    });
}

void SandboxRemoteConfig::setDefaults(const RemoteDefaults& defaults, std::function<void()> onDone) {
    auto core = core_;
    double latency = 0;
    {
        std::lock_guard lock(core->mutex);
        core->remoteDefaults = defaults;
        latency = core->scenario.remote.latency;
    }
    core->schedule(latency, [core, onDone] {
        if (onDone) core->deliver(onDone);
    });
}

namespace {

// Keeps the values of a successful fetch, writes the cache and answers the app.
void finishFetch(const std::shared_ptr<Core>& core, const std::function<void(const FetchResult&)>& done, FetchResult result,
                 const nlohmann::json* values) {
    std::string cacheProblem;
    {
        std::lock_guard lock(core->mutex);
        if (values && result.status == FetchStatus::Succeeded) {
            core->fetched = *values;
            // Cached answers are not saved again, since a new save would carry a new time and
            // stretch the life of old values.
            if (!result.fromCache && !core->dataDir.empty()) {
                saveRemoteCache(core->dataDir / kRemoteCacheFile, {core->remoteSource, core->utcNow, *values}, cacheProblem);
            }
        }
        ++core->fetchesFinished;
        core->lastFetch = toString(result.status) + std::string(result.fromCache ? " (from the cache)" : "") +
                          (result.reason.empty() ? "" : " (" + result.reason + ")");
    }
    if (!cacheProblem.empty()) core->engine.log().warning("Remote config: " + cacheProblem);
    if (result.status != FetchStatus::Succeeded) {
        core->engine.log().warning("Remote config: fetch " + std::string(toString(result.status)) + ": " + result.reason);
    }
    if (done) core->deliver([done, result] { done(result); });
}

}  // namespace

void SandboxRemoteConfig::fetch(std::chrono::seconds cacheExpiration, std::function<void(const FetchResult&)> onDone) {
    auto core = core_;
    RemoteScenario sc;
    std::string source;
    std::filesystem::path dir;
    {
        std::lock_guard lock(core->mutex);
        ++core->fetches;
        sc = core->scenario.remote;
        source = core->remoteSource;
        dir = core->dataDir;
    }
    // Within the expiry the cache answers, without asking the source.
    if (!dir.empty()) {
        std::string problem;
        auto cache = loadRemoteCache(dir / kRemoteCacheFile, problem);
        if (!problem.empty()) core->engine.log().warning("Remote config: " + problem);
        const UtcTime now = core->engine.time().utcNow();
        // The entry must come from the same source and have an age from 0 up to, but not
        // including, the expiry: at 60 seconds, an age of 59 is served and 60 is not. A match
        // returns ahead of the scenario's chosen outcome, so a scenario that fails fetches shows
        // its effect once the cache no longer matches.
        if (cache && cache->source == source && now >= cache->fetchedAt &&
            now.secondsSince(cache->fetchedAt) < static_cast<double>(cacheExpiration.count())) {
            {
                std::lock_guard lock(core->mutex);
                ++core->fetchesFromCache;
            }
            core->schedule(sc.latency, [core, onDone, values = cache->values] {
                finishFetch(core, onDone, {FetchStatus::Succeeded, true, ""}, &values);
            });
            return;
        }
    }
    if (!sc.fetch) {
        std::lock_guard lock(core->mutex);
        // Holds the fetch open without a latency of its own. The captured scenario supplies the
        // values if the status given to completeWaitingFetch is Succeeded.
        core->waitingFetch = [core, onDone, sc](FetchStatus status, const std::string& reason) {
            finishFetch(core, onDone, {status, false, reason}, status == FetchStatus::Succeeded ? &sc.values : nullptr);
        };
        return;
    }
    if (*sc.fetch != FetchStatus::Succeeded) {
        const FetchStatus status = *sc.fetch;
        core->schedule(sc.latency, [core, onDone, status] {
            finishFetch(core, onDone, {status, false, status == FetchStatus::Failed ? "the scenario makes the fetch fail" : "the scenario cancels the fetch"}, nullptr);
        });
        return;
    }
    if (source.empty()) {
        core->schedule(sc.latency, [core, onDone, values = sc.values] { finishFetch(core, onDone, {FetchStatus::Succeeded, false, ""}, &values); });
        return;
    }
    if (!isUrl(source)) {
        core->schedule(sc.latency, [core, onDone, source] {
            const RemoteAnswer answer = readRemoteFile(source);
            finishFetch(core, onDone, {answer.ok ? FetchStatus::Succeeded : FetchStatus::Failed, false, answer.reason}, answer.ok ? &answer.values : nullptr);
        });
        return;
    }
    // Off the frame loop; the answer is picked up at the first frame end after it arrived and
    // after the scenario's latency.
    const HttpLimits limits;
    auto fetch = std::make_shared<HttpFetch>();
    std::lock_guard lock(core->mutex);
    // The due time is fixed at the request, so download time counts towards the latency. Requested
    // at 20 with a latency of 2, an answer handled at 21 waits 1 more, and one handled at 25 has a
    // wait of 0.
    const double due = core->clockNow() + sc.latency;
    std::weak_ptr<Core> weak = core;
    core->httpPending.push_back({fetch, source, std::chrono::steady_clock::now() + limits.deadline, limits.deadline,
                                 [weak, due, onDone](const RemoteAnswer& answer) {
                                     auto c = weak.lock();
                                     if (!c) return;
                                     const double wait = due - c->engine.time().realtimeSinceStartup();
                                     c->schedule(wait > 0 ? wait : 0, [c, answer, onDone] {
                                         finishFetch(c, onDone, {answer.ok ? FetchStatus::Succeeded : FetchStatus::Failed, false, answer.reason},
                                                     answer.ok ? &answer.values : nullptr);
                                     });
                                 }});
    // The detached thread holds copies and a shared HttpFetch but no Core, so it can outlive the
    // sandbox without touching its state.
    std::thread([fetch, source, limits] { fetch->run(source, limits); }).detach();
}

bool completeWaitingFetch(Core& core, FetchStatus status, const std::string& reason) {
    std::function<void(FetchStatus, const std::string&)> finish;
    {
        std::lock_guard lock(core.mutex);
        if (!core.waitingFetch) return false;
        finish = std::move(core.waitingFetch);
        core.waitingFetch = nullptr;
    }
    // This leads to finishFetch, which locks the same mutex, so it is called after the scope above
    // has released it.
    finish(status, reason);
    return true;
}

void SandboxRemoteConfig::activate(std::function<void(bool, std::optional<ActivateError>)> onDone) {
    auto core = core_;
    const RemoteScenario sc = countCall(*core, core->activations);
    core->schedule(sc.latency, [core, onDone, error = sc.activate_error] {
        bool activated = false;
        {
            std::lock_guard lock(core->mutex);
            if (!error && !core->fetched.is_null()) {
                activated = core->active != core->fetched;
                core->active = core->fetched;
            }
        }
        std::optional<ActivateError> e;
        if (error) e = ActivateError{*error};
        core->deliver([core, onDone, activated, e] {
            if (onDone) onDone(activated, e);
            std::lock_guard lock(core->mutex);
            ++core->activationsAnswered;
        });
    });
}

RemoteValue SandboxRemoteConfig::getValue(const std::string& key) const {
    std::lock_guard lock(core_->mutex);
    if (auto it = core_->active.find(key); it != core_->active.end()) {
        // A string is returned as it is, without the quotes that dump would add. Booleans and
        // other JSON values are turned into text, so an object comes back as JSON for the caller
        // to parse.
        if (it->is_string()) return {it->get<std::string>(), ValueSource::Remote};
        if (it->is_boolean()) return {it->get<bool>() ? "true" : "false", ValueSource::Remote};
        return {it->dump(), ValueSource::Remote};
    }
    // Defaults answer for keys absent from the active values; a key found in neither gives a
    // default-constructed RemoteValue.
    if (const BoxedValue* v = core_->remoteDefaults.find(key)) return {toText(*v), ValueSource::Default};
    return {};
}

// --- analytics

void SandboxAnalytics::logEvent(const std::string& name) { store(name, std::nullopt, std::nullopt); }

void SandboxAnalytics::logEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) {
    store(name, parameterName, parameterValue);
}

void SandboxAnalytics::store(const std::string& name, const std::optional<std::string>& param, const std::optional<std::string>& value) {
    if (name.empty()) {
        core_->engine.log().warning("Analytics: an event without a name is dropped");
        return;
    }
    UtcTime at;
    EventContext context;
    {
        std::lock_guard lock(core_->mutex);
        // Here the engine clock is read on the main thread alone; other threads use the time kept
        // in Core, which is read under the mutex.
        at = std::this_thread::get_id() == core_->mainThread ? core_->engine.time().utcNow() : core_->utcNow;
        context = core_->contextNow();
    }
    // A store that cannot take the event keeps it in memory and says so once (the notice), not
    // once per event.
    core_->events->append(at, name, param, value, context);
    if (auto notice = core_->events->takeNotice()) core_->engine.log().warning("Analytics: " + *notice);
}

// --- store review

namespace {

// Hands back an operation at once and, while Core lives, completes it later. With Core gone, the
// operation comes back already completed with ServiceUnavailable, so a caller waiting on it does
// not hang.
class SandboxReviewManager final : public ReviewManager {
public:
    explicit SandboxReviewManager(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    std::shared_ptr<ReviewOperation<ReviewInfo>> requestReviewFlow() override {
        auto op = std::make_shared<ReviewOperation<ReviewInfo>>();
        auto core = core_.lock();
        if (!core) {
            op->complete(nullptr, ReviewErrorCode::ServiceUnavailable);
            return op;
        }
        ReviewScenario sc;
        {
            std::lock_guard lock(core->mutex);
            ++core->reviewRequests;
            sc = core->scenario.review;
        }
        core->schedule(sc.latency, [op, error = sc.request_error] {
            // Shared by the managers of the whole process, so successful requests get 1, 2, 3
            // across them. Being atomic, the count stays right even if tasks run on several
            // threads.
            static std::atomic<std::uint64_t> serial{0};
            if (error == 0) op->complete(std::make_shared<ReviewInfo>(ReviewInfo{++serial}), ReviewErrorCode::NoError);
            else op->complete(nullptr, static_cast<ReviewErrorCode>(error));
        });
        return op;
    }

    std::shared_ptr<ReviewOperation<NoResult>> launchReviewFlow(std::shared_ptr<ReviewInfo> info) override {
        auto op = std::make_shared<ReviewOperation<NoResult>>();
        auto core = core_.lock();
        if (!core) {
            op->complete(nullptr, ReviewErrorCode::ServiceUnavailable);
            return op;
        }
        ReviewScenario sc;
        bool refuse = false;
        {
            std::lock_guard lock(core->mutex);
            ++core->reviewLaunches;
            sc = core->scenario.review;
            // A launch needs a non-null info and no sheet on screen. The check and the claim of
            // the sheet share one lock, so two launches cannot both pass. A scenario error leaves
            // the sheet closed.
            refuse = !info || core->reviewSheetShown;
            if (!refuse && sc.launch_error == 0) {
                core->reviewSheetShown = true;
                core->reviewSheetClose = [op] { op->complete(std::make_shared<NoResult>(), ReviewErrorCode::NoError); };
            }
        }
        if (refuse) {
            core->schedule(0, [op] { op->complete(nullptr, ReviewErrorCode::InvalidRequest); });
        } else if (sc.launch_error != 0) {
            core->schedule(sc.latency, [op, error = sc.launch_error] { op->complete(nullptr, static_cast<ReviewErrorCode>(error)); });
        } else if (sc.user == SheetUser::Dismiss) {
            // With another user setting the operation stays open until something else calls
            // closeReviewSheet.
            core->schedule(sc.latency, [core] { closeReviewSheet(*core); });
        }
        return op;
    }

private:
    std::weak_ptr<Core> core_;
};

}  // namespace

// Ends the sheet that launchReviewFlow opened and completes its operation, or returns false if
// none is open. The closing function runs after the lock is released and with the state already
// cleared, so code it triggers can launch again.
bool closeReviewSheet(Core& core) {
    std::function<void()> close;
    {
        std::lock_guard lock(core.mutex);
        if (!core.reviewSheetShown) return false;
        core.reviewSheetShown = false;
        close = std::move(core.reviewSheetClose);
        core.reviewSheetClose = nullptr;
    }
    if (close) close();
    return true;
}

std::shared_ptr<ReviewManager> SandboxStoreReview::createReviewManager() { return std::make_shared<SandboxReviewManager>(core_); }

// --- native bridge

namespace {

// Accepts create and start, recording them in nativeCalls. Other methods return false and leave no
// record, as does a call made after Core is gone.
class QualityControlClass final : public NativeClass {
public:
    explicit QualityControlClass(std::weak_ptr<Core> core) : core_(std::move(core)) {}
    const std::string& name() const override { return name_; }
    bool callStatic(const std::string& method) override {
        auto core = core_.lock();
        if (!core || (method != "create" && method != "start")) return false;
        {
            std::lock_guard lock(core->mutex);
            core->nativeCalls.emplace_back(name_, method);
        }
        // The native side does nothing in the sandbox; the call is only noted.
        core->engine.log().info("Native: QualityControl." + method + "() called");
        return true;
    }

private:
    std::weak_ptr<Core> core_;
    std::string name_ = "QualityControl";
};

}  // namespace

// Makes a new object per lookup. Names other than QualityControl give null, which callers must
// handle.
std::shared_ptr<NativeClass> SandboxNativeBridge::findClass(const std::string& name) {
    if (name == "QualityControl") return std::make_shared<QualityControlClass>(core_);
    return nullptr;
}

}  // namespace mr::sdk
