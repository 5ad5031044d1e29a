/*
 * Delivers SDK callbacks through the main-thread queue or a worker thread. The worker has a single
 * job slot: busy_ marks it taken until the job has run, wake_ signals the worker and done_ the
 * waiting callers.
 */
#include "sdk/core/CallbackDelivery.h"

#include "engine/core/MainThreadQueue.h"

namespace mr::sdk {

void MainThreadDelivery::deliver(std::function<void()> callback) {
    // The app's handler runs inside this job; a handler that throws is logged under this name.
    if (callback) queue_.post(std::move(callback), "SDK callback");
}

WorkerDelivery::WorkerDelivery() : worker_([this] { loop(); }) {}

WorkerDelivery::~WorkerDelivery() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void WorkerDelivery::deliver(std::function<void()> callback) {
    if (!callback) return;
    // Waiting here would deadlock, since the worker would wait for itself.
    if (onWorker()) {
        callback();
        return;
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
    job_ = std::move(callback);
    busy_ = true;
    wake_.notify_all();
    done_.wait(lock, [this] { return !busy_; });
}

void WorkerDelivery::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || busy_; });
        if (busy_) {
            auto job = std::move(job_);
            job_ = nullptr;
            // The job runs unlocked; busy_ stays set, so the slot is not refilled meanwhile.
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            done_.notify_all();
            continue;
        }
        if (stop_) return;
    }
}

}  // namespace mr::sdk
