#include "sdk/sandbox/SandboxCore.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace mr::sdk {

namespace {
// Bounds the work one frame end does when due items keep scheduling more due items.
constexpr int kMaxRoundsPerFrame = 64;
}  // namespace

Core::Core(Engine& e, Scenario s)
    : engine(e), mainThread(std::this_thread::get_id()), scenario(std::move(s)), mainDelivery(e.mainThread()) {
    now = e.time().realtimeSinceStartup();
    utcNow = e.time().utcNow();
}

Core::~Core() {
    for (auto& t : fetchThreads) {
        if (t.joinable()) t.join();
    }
    worker.reset();
}

double Core::clockNow() const {
    if (std::this_thread::get_id() == mainThread) return engine.time().realtimeSinceStartup();
    return now;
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
    for (auto& f : finished) f.finish();
    for (int round = 0; round < kMaxRoundsPerFrame; ++round) {
        std::vector<Item> due;
        {
            std::lock_guard lock(mutex);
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
