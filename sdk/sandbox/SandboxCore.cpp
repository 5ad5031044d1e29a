#include "sdk/sandbox/SandboxCore.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace mr::sdk {

namespace {
// Bounds the work one frame end does when due items keep scheduling more due items.
constexpr int kMaxRoundsPerFrame = 64;
}  // namespace

// Must run on the main thread, whose id is kept here. The first clock values serve other threads
// until the first frame end.
Core::Core(Engine& e, Scenario s)
    : engine(e), mainThread(std::this_thread::get_id()), scenario(std::move(s)), mainDelivery(e.mainThread()) {
    now = e.time().realtimeSinceStartup();
    utcNow = e.time().utcNow();
}

Core::~Core() { shutdown(); }

void Core::shutdown() {
    std::vector<HttpPending> http;
    {
        std::lock_guard lock(mutex);
        http.swap(httpPending);
    }
    // Shut, not joined: an exit never waits on the network.
    for (auto& h : http) h.fetch->abandon();
    // Destroyed outside the lock: a closure's captures may reach the core as they go.
    std::vector<Item> items;
    std::map<AdFormat, FormatCounts> counts;
    std::deque<std::function<void(Fill, const std::string&)>> bannerLoads;
    std::function<void(FetchStatus, const std::string&)> fetch;
    std::function<void(std::optional<FormError>)> form;
    std::function<void()> sheet;
    std::optional<OnScreenAd> shown;
    std::vector<std::shared_ptr<BannerView>> views;
    {
        std::lock_guard lock(mutex);
        items.swap(timeline);
        for (auto& [format, c] : formats) counts[format].waiting.swap(c.waiting);
        bannerLoads.swap(waitingBanners);
        fetch.swap(waitingFetch);
        form.swap(formDismissed);
        sheet.swap(reviewSheetClose);
        shown.swap(onScreen);
        views.swap(samples);
    }
    std::unique_ptr<WorkerDelivery> w;
    {
        std::lock_guard lock(mutex);
        w = std::move(worker);
    }
}

void Core::note(std::string what) {
    const std::int64_t at = std::this_thread::get_id() == mainThread ? engine.time().frameCount() : frame;
    calls.push_back({std::move(what), at});
    if (calls.size() > kCallsKept) calls.pop_front();
}

double Core::clockNow() const {
    if (std::this_thread::get_id() == mainThread) return engine.time().realtimeSinceStartup();
    return now;
}

void FormatCounts::keepLive(const std::shared_ptr<FullScreenAd>& ad, const AdState& state) {
    std::erase_if(live, [](const Live& l) { return l.ad.expired(); });
    live.push_back({ad, &state});
}

void Core::forgetOldDestroyedBanners() {
    std::size_t destroyed = static_cast<std::size_t>(
        std::count_if(banners.begin(), banners.end(), [](const auto& b) { return b->destroyed; }));
    // With 34 destroyed records the oldest two go; records not destroyed are stepped over.
    for (auto it = banners.begin(); destroyed > kDestroyedBannersKept && it != banners.end();) {
        if ((*it)->destroyed) {
            it = banners.erase(it);
            --destroyed;
        } else {
            ++it;
        }
    }
}

void Core::schedule(double latency, std::function<void()> work) {
    std::lock_guard lock(mutex);
    timeline.push_back({clockNow() + latency, nextSeq++, std::move(work)});
}

void Core::deliver(std::function<void()> callback) {
    if (!callback) return;
    bool toWorker = false;
    {
        std::lock_guard lock(mutex);
        toWorker = scenario.thread == CallbackThread::Worker;
        if (toWorker && !worker) worker = std::make_unique<WorkerDelivery>();
    }
    if (toWorker) {
        worker->deliver(std::move(callback));
    } else {
        mainDelivery.deliver(std::move(callback));
    }
}

EventContext Core::contextNow() const {
    if (std::this_thread::get_id() != mainThread) return context;
    EventContext out;
    out.appVersion = appVersion;
    out.scene = engine.scenes().GetActiveScene().name;
    out.level = currentLevel ? currentLevel() : 0;
    return out;
}

void Core::frameEnded() {
    std::vector<std::pair<HttpPending, RemoteAnswer>> finished;
    bool nothingScheduled = false;
    {
        std::lock_guard lock(mutex);
        now = engine.time().realtimeSinceStartup();
        frame = engine.time().frameCount();
        utcNow = engine.time().utcNow();
        // In place: on most frames nothing in it changed, and copying its texts anew each frame
        // was most of what a frame end cost. The app's version is in it from the sandbox's start
        // on; the scene's name changes only with the active scene's handle (a new one per load).
        if (const Scene& scene = engine.scenes().GetActiveScene(); scene.handle != contextSceneHandle) {
            contextSceneHandle = scene.handle;
            if (context.scene != scene.name) context.scene = scene.name;
        }
        context.level = currentLevel ? currentLevel() : 0;
        nothingScheduled = timeline.empty();
        const auto wallNow = httpPending.empty() ? std::chrono::steady_clock::time_point{} : std::chrono::steady_clock::now();
        for (auto it = httpPending.begin(); it != httpPending.end();) {
            std::optional<RemoteAnswer> answer = it->fetch->answer();
            if (!answer && wallNow > it->deadline) {
                // The fetch's own check runs only as bytes arrive; a server that stalls in its
                // headers is caught here.
                it->fetch->abandon();
                answer = RemoteAnswer{};
                answer->reason = "'" + it->url + "' gave no complete answer within " + std::to_string(it->allowed.count() / 1000) + " s";
            }
            if (!answer) {
                ++it;
                continue;
            }
            finished.emplace_back(std::move(*it), std::move(*answer));
            it = httpPending.erase(it);
        }
    }
    for (auto& [pending, answer] : finished) pending.finish(answer);
    // Most frames: nothing waits and no answer came in that could schedule more (work that other
    // threads schedule meanwhile waits for the next frame end, as it would a moment later).
    if (nothingScheduled && finished.empty()) return;
    for (int round = 0; round < kMaxRoundsPerFrame; ++round) {
        std::vector<Item> due;
        {
            std::lock_guard lock(mutex);
            if (timeline.empty()) return;
            auto split = std::stable_partition(timeline.begin(), timeline.end(), [this](const Item& i) { return i.due > now + 1e-9; });
            due.assign(std::make_move_iterator(split), std::make_move_iterator(timeline.end()));
            timeline.erase(split, timeline.end());
        }
        if (due.empty()) return;
        std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
        for (auto& item : due) item.run();
    }
}

}  // namespace mr::sdk
