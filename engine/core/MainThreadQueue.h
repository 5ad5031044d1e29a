#pragma once
// Work that any thread posts and the frame loop runs at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace mr {

class MainThreadQueue {
public:
    void post(std::function<void()> work);
    // Runs everything posted before the call; work posted while draining waits for the next drain.
    void drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace mr
