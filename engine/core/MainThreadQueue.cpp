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
    mainThread_.store(std::this_thread::get_id());
    {
        std::lock_guard lock(mutex_);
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
