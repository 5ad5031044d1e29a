#pragma once
// Work that any thread posts and the frame loop runs at the start of the next frame. Each posted
// job runs exactly once, in the order posted; one that throws is logged, with the name it was
// posted under, and dropped, and the jobs after it still run.
#include "engine/core/WeakRef.h"

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace mr {

class Log;

class MainThreadQueue {
public:
    explicit MainThreadQueue(Log& log) : log_(log) {}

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
    struct Job {
        std::function<void()> work;
        std::string what;
    };
    void run(Job& job);

    Log& log_;
    mutable std::mutex mutex_;
    std::vector<Job> pending_;
    std::vector<Job> running_;  // only the frame loop's thread touches it
};

}  // namespace mr
