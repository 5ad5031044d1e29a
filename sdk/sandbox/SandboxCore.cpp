/*
 * Runs scheduled work at frame ends and hands the app's callbacks to the main-thread queue or the
 * worker. frameEnded() fixes the clock for the frame, lets finished off-thread fetches schedule
 * their answers, then runs what is due. The mutex guards the shared state, and work runs with it
 * released because it takes the mutex again itself. Waiting closures own the core, so shutdown()
 * has to be called to let it go.
 */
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
    // Joined first and without the lock: a fetch thread takes the mutex to queue its answer, so
    // joining under it would deadlock. Answers queued meanwhile are dropped below.
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex);
        threads.swap(fetchThreads);
    }
    for (auto& t : threads) {
        if (t.joinable()) t.join();
    }
    // Destroyed outside the lock: a closure's captures may reach the core as they go.
    std::vector<Item> items;
    std::vector<HttpDone> done;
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
        done.swap(httpDone);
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

void Core::frameEnded() {
    std::vector<HttpDone> finished;
    {
        std::lock_guard lock(mutex);
        now = engine.time().realtimeSinceStartup();
        utcNow = engine.time().utcNow();
        finished.swap(httpDone);
    }
    // Run without the lock, since they call schedule(), and before the rounds, so an answer whose
    // latency has passed can go out this frame.
    for (auto& f : finished) f.finish();
    // An item that schedules with zero latency feeds the next round; what is left after the last
    // round waits for the next frame end.
    for (int round = 0; round < kMaxRoundsPerFrame; ++round) {
        std::vector<Item> due;
        {
            std::lock_guard lock(mutex);
            // The tolerance absorbs rounding: at now 2.0 an item due at 2.0000000005 runs, one due
            // at 2.01 stays.
            auto split = std::stable_partition(timeline.begin(), timeline.end(), [this](const Item& i) { return i.due > now + 1e-9; });
            due.assign(std::make_move_iterator(split), std::make_move_iterator(timeline.end()));
            timeline.erase(split, timeline.end());
        }
        if (due.empty()) return;
        // Equal times run in the order scheduled.
        std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
        for (auto& item : due) item.run();
    }
}

}  // namespace mr::sdk
