/*
 * Plays a remote configuration service on shared Core state, keeping fetched values apart from
 * those in use. A fetch picks one source (the cache, a held answer, the scenario, a file or a URL)
 * and ends in finishFetch, which stores the values in core->fetched. activate copies them to
 * core->active, and getValue reads active first and the defaults second, so new values stay
 * invisible until activation has run. Core's state is guarded by core->mutex, and app callbacks go
 * through core->deliver.
 */
#include "sdk/sandbox/SandboxRemoteConfig.h"

#include "engine/core/Engine.h"
#include "sdk/sandbox/RemoteCache.h"
#include "sdk/sandbox/RemoteSource.h"

#include <thread>

namespace mr::sdk {

namespace {

// Counts a call and takes the remote scenario as it stands.
RemoteScenario countCall(Core& core, int& counter, const char* what) {
    std::lock_guard lock(core.mutex);
    ++counter;
    core.note(what);
    return core.scenario.remote;
}

}  // namespace

void SandboxRemoteConfig::checkAndFixDependencies(std::function<void(DependencyStatus)> onChecked) {
    auto core = core_;
    const RemoteScenario sc = countCall(*core, core->dependencyChecks, "remote.dependencies");
    core->schedule(sc.latency, [core, onChecked, status = sc.dependencies] {
        if (onChecked) core->deliver([onChecked, status] { onChecked(status); });
    });
}

void SandboxRemoteConfig::setDefaults(const RemoteDefaults& defaults, std::function<void()> onDone) {
    auto core = core_;
    double latency = 0;
    {
        std::lock_guard lock(core->mutex);
        // The defaults take effect here, before the latency runs out. The delay applies to onDone
        // alone, so getValue can return them before the caller is told.
        core->remoteDefaults = defaults;
        core->note("remote.defaults");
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
        // Failed and cancelled fetches pass null values, so core->fetched keeps what an earlier
        // fetch left and activate can still apply that.
        if (values && result.status == FetchStatus::Succeeded) {
            core->fetched = *values;
            // An answer that came from the cache is not written back: doing so would renew its
            // fetch time, and repeated fetches would keep it from expiring.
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
        core->note("remote.fetch(" + std::to_string(cacheExpiration.count()) + ")");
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
        // With an expiry of 3600, values 3599 seconds old are served and values 3600 seconds old
        // are not; an expiry of 0 rules the cache out. A clock that stands before fetchedAt, or a
        // changed source, also skips the cache. The test comes before the scenario's outcome, so a
        // fresh cache succeeds even when the scenario says to fail.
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
    // No outcome in the scenario means the answer is held: the callback is parked in waitingFetch
    // until completeWaitingFetch supplies a status. The scenario copy travels with it, so success
    // yields the values as they were when fetch was called.
    if (!sc.fetch) {
        std::lock_guard lock(core->mutex);
        core->waitingFetch = [core, onDone, sc](FetchStatus status, const std::string& reason) {
            finishFetch(core, onDone, {status, false, reason}, status == FetchStatus::Succeeded ? &sc.values : nullptr);
        };
        return;
    }
    if (*sc.fetch != FetchStatus::Succeeded) {
        const FetchStatus status = *sc.fetch;
        core->schedule(sc.latency, [core, onDone, status] {
            finishFetch(
                core, onDone,
                {status, false, status == FetchStatus::Failed ? "the scenario makes the fetch fail" : "the scenario cancels the fetch"},
                nullptr);
        });
        return;
    }
    if (source.empty()) {
        core->schedule(sc.latency, [core, onDone, values = sc.values] {
            finishFetch(core, onDone, {FetchStatus::Succeeded, false, ""}, &values);
        });
        return;
    }
    if (!isUrl(source)) {
        core->schedule(sc.latency, [core, onDone, source] {
            const RemoteAnswer answer = readRemoteFile(source);
            finishFetch(core, onDone, {answer.ok ? FetchStatus::Succeeded : FetchStatus::Failed, false, answer.reason},
                        answer.ok ? &answer.values : nullptr);
        });
        return;
    }
    // Off the frame loop; the answer is picked up at the first frame end after it arrived and
    // after the scenario's latency.
    const HttpLimits limits;
    auto fetch = std::make_shared<HttpFetch>();
    std::lock_guard lock(core->mutex);
    // The latency counts from the request, not from the arrival. With a latency of 0.5 at clock
    // 10, due is 10.5: an answer handled at 10.2 waits 0.3 more, and one handled at 12 gets a wait
    // of 0.
    const double due = core->clockNow() + sc.latency;
    // httpPending belongs to Core, so a strong pointer in this callback would make Core keep
    // itself alive. With the weak one, an answer that comes after Core is gone is dropped.
    std::weak_ptr<Core> weak = core;
    core->httpPending.push_back({fetch, source, std::chrono::steady_clock::now() + limits.deadline, limits.deadline,
                                 [weak, due, onDone](const RemoteAnswer& answer) {
                                     auto c = weak.lock();
                                     if (!c) return;
                                     const double wait = due - c->engine.time().realtimeSinceStartup();
                                     c->schedule(wait > 0 ? wait : 0, [c, answer, onDone] {
                                         finishFetch(c, onDone,
                                                     {answer.ok ? FetchStatus::Succeeded : FetchStatus::Failed, false, answer.reason},
                                                     answer.ok ? &answer.values : nullptr);
                                     });
                                 }});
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
    finish(status, reason);
    return true;
}

void SandboxRemoteConfig::activate(std::function<void(bool, std::optional<ActivateError>)> onDone) {
    auto core = core_;
    const RemoteScenario sc = countCall(*core, core->activations, "remote.activate");
    core->schedule(sc.latency, [core, onDone, error = sc.activate_error] {
        bool activated = false;
        {
            std::lock_guard lock(core->mutex);
            if (!error && !core->fetched.is_null()) {
                // Compared before the copy, so true means that the active values changed.
                // Activating the same fetched values a second time gives false with no error.
                activated = core->active != core->fetched;
                core->active = core->fetched;
            }
        }
        std::optional<ActivateError> e;
        if (error) e = ActivateError{*error};
        core->deliver([core, onDone, activated, e] {
            if (onDone) onDone(activated, e);
            // Counted after onDone has returned, and also when there is no callback. The lock is
            // not held during onDone, which may call getValue and so need it.
            std::lock_guard lock(core->mutex);
            ++core->activationsAnswered;
        });
    });
}

RemoteValue SandboxRemoteConfig::getValue(const std::string& key) const {
    std::lock_guard lock(core_->mutex);
    if (auto it = core_->active.find(key); it != core_->active.end()) {
        // Strings are taken out directly because dump would put quotes round them. Other values
        // become their JSON text, so the number 3 reads as the text 3.
        if (it->is_string()) return {it->get<std::string>(), ValueSource::Remote};
        if (it->is_boolean()) return {it->get<bool>() ? "true" : "false", ValueSource::Remote};
        return {it->dump(), ValueSource::Remote};
    }
    if (const BoxedValue* v = core_->remoteDefaults.find(key)) return {toText(*v), ValueSource::Default};
    return {};
}

}  // namespace mr::sdk
