#include "engine/core/MainThreadQueue.h"

#include "engine/core/Assert.h"
#include "engine/log/Log.h"

#include <exception>

namespace mr {
namespace {

std::string nameOf(const std::string& what) { return what.empty() ? std::string("a job posted without a name") : "the job '" + what + "'"; }

}  // namespace

void MainThreadQueue::post(std::function<void()> work, std::string what) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(Job{std::move(work), std::move(what)});
    posted_.store(true, std::memory_order_release);
}

void MainThreadQueue::runOnMainThread(std::function<void()> work, std::string what) {
    if (!work) return;
    if (!onMainThread()) {
        post(std::move(work), std::move(what));
        return;
    }
    // On the main thread the caller is already where the work belongs, and a throw is its to see.
    work();
}

void MainThreadQueue::drain() {
    MR_ASSERT(running_.empty(), "MainThreadQueue::drain called from a job it is running");
    const std::thread::id self = std::this_thread::get_id();
    if (mainThread_.load(std::memory_order_relaxed) != self) mainThread_.store(self);
    // A job posted after this look waits for the next drain, as one posted after the lock would.
    if (!posted_.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(mutex_);
        posted_.store(false, std::memory_order_relaxed);
        if (pending_.empty()) return;
        running_.swap(pending_);
    }
    // Each job leaves the batch as it runs, so nothing here runs twice, whatever a job does.
    for (Job& job : running_) run(job);
    running_.clear();
}

void MainThreadQueue::run(Job& job) {
    const std::function<void()> work = std::move(job.work);
    try {
        work();
    } catch (const AssertionFailure&) {
        // Jobs left in running_ would trip the assertion at the top of the next drain.
        running_.clear();
        throw;
    } catch (const std::exception& e) {
        log_.error("Main-thread queue: " + nameOf(job.what) + " threw: " + e.what() + "; dropped");
    } catch (...) {
        log_.error("Main-thread queue: " + nameOf(job.what) + " threw an exception that is not a std::exception; dropped");
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace mr
