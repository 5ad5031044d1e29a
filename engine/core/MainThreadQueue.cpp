#include "engine/core/MainThreadQueue.h"

namespace mr {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        running_.swap(pending_);
    }
    for (auto& work : running_) {
        if (work) work();
    }
    running_.clear();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace mr
