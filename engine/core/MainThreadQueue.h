#pragma once
// Work that any thread posts and the frame loop runs at the start of the next frame. Each posted
// job runs exactly once, in the order posted; one that throws is logged, with the name it was
// posted under, and dropped, and the jobs after it still run. This is the one way work crosses
// to the frame loop's thread: SDK answers come in through callbackOnMainThread.
#include "engine/core/WeakRef.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace mr {

class Log;

class MainThreadQueue {
public:
    // The thread that makes the queue is the main thread until the frame loop drains it elsewhere.
    explicit MainThreadQueue(Log& log) : log_(log), mainThread_(std::this_thread::get_id()) {}

    // Any thread: whether it is the frame loop's.
    bool onMainThread() const { return std::this_thread::get_id() == mainThread_.load(); }

    // Any thread: runs `work` at once on the main thread (a throw reaches the caller), else posts
    // it for the next frame.
    void runOnMainThread(std::function<void()> work, std::string what = {});

    // Made on the main thread, called from any thread: an SDK callback that runs
    // `work(target, args...)` on the main thread (at once, or from the queue at the start of the
    // next frame), skipped when the target is gone by then. `target` is a WeakRef<T> to a
    // component, or a std::weak_ptr<T>; either was taken on the main thread, and the calling
    // thread only copies the arguments and touches the queue. `what` names the job.
    template <class... Args, class Target, class Fn>
    std::function<void(Args...)> callbackOnMainThread(Target target, std::string what, Fn work) {
        return [this, target = std::move(target), what = std::move(what), work = std::move(work)](Args... args) {
            runOnMainThread(
                [target, work, copied = std::make_tuple(std::decay_t<Args>(args)...)]() mutable {
                    if (auto held = lockTarget(target)) std::apply([&](auto&... a) { work(*held, a...); }, copied);
                },
                what);
        };
    }

    // Any thread. `what` names the job in the log if it throws.
    void post(std::function<void()> work, std::string what = {});

    // Any thread: work on a component, skipped if the component is gone when the job runs. The
    // reference is one the poster took on the main thread; the job only reads it on the main
    // thread, so no other thread ever looks at the component.
    template <class T, class Fn>
    void post(WeakRef<T> target, Fn&& work, std::string what = {}) {
        post([target = std::move(target), work = std::forward<Fn>(work)]() mutable {
            if (T* t = target.get()) work(*t);
        }, std::move(what));
    }

    // The frame loop. Runs everything posted before the call; work posted while draining waits
    // for the next drain.
    void drain();
    bool empty() const;

private:
    template <class T>
    static T* lockTarget(const WeakRef<T>& target) {
        return target.get();
    }
    template <class T>
    static std::shared_ptr<T> lockTarget(const std::weak_ptr<T>& target) {
        return target.lock();
    }

    struct Job {
        std::function<void()> work;
        std::string what;
    };
    void run(Job& job);

    Log& log_;
    std::atomic<std::thread::id> mainThread_;
    mutable std::mutex mutex_;
    std::vector<Job> pending_;
    // Whether pending_ may hold a job: set under the lock by post, so that a drain finding it
    // clear takes no lock (most frames nothing was posted).
    std::atomic<bool> posted_{false};
    std::vector<Job> running_;  // only the frame loop's thread touches it
};

}  // namespace mr
