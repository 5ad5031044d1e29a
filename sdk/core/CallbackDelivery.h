#pragma once
// How an SDK back end hands its callbacks to the app. Real SDKs call back on threads of their
// own; the layer above must cope with either of the two deliveries here:
//   - MainThreadDelivery posts each callback to the engine's main-thread queue, so it runs at the
//     start of the next frame, on the frame loop;
//   - WorkerDelivery runs each callback on a worker thread of its own and returns when it has run
//     (the caller, the frame loop, waits), so callbacks really arrive off the main thread while
//     runs still repeat exactly.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace mr {
class MainThreadQueue;
}

namespace mr::sdk {

enum class CallbackThread { Main, Worker };

class CallbackDelivery {
public:
    virtual ~CallbackDelivery() = default;
    virtual CallbackThread thread() const = 0;
    // Hands `callback` over. MainThreadDelivery returns at once; WorkerDelivery after it ran.
    virtual void deliver(std::function<void()> callback) = 0;
};

class MainThreadDelivery final : public CallbackDelivery {
public:
    explicit MainThreadDelivery(MainThreadQueue& queue) : queue_(queue) {}
    CallbackThread thread() const override { return CallbackThread::Main; }
    void deliver(std::function<void()> callback) override;

private:
    MainThreadQueue& queue_;
};

class WorkerDelivery final : public CallbackDelivery {
public:
    WorkerDelivery();
    // Joins the worker; a callback being run finishes first.
    ~WorkerDelivery() override;
    WorkerDelivery(const WorkerDelivery&) = delete;
    WorkerDelivery& operator=(const WorkerDelivery&) = delete;

    CallbackThread thread() const override { return CallbackThread::Worker; }
    // Must not be called from the worker itself (a callback that delivers runs its work inline).
    void deliver(std::function<void()> callback) override;
    bool onWorker() const { return std::this_thread::get_id() == worker_.get_id(); }

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::function<void()> job_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace mr::sdk
