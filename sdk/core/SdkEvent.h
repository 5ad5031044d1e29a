#pragma once
// An event of an outside SDK: listeners are added and removed by the id `add` returns. The SDK
// raises it on the thread its callbacks arrive on; listeners run outside the event's lock, so a
// listener may add or remove listeners (the change applies from the next raise).
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace mr::sdk {

using ListenerId = std::uint64_t;

template <class... Args>
class SdkEvent {
public:
    using Listener = std::function<void(Args...)>;

    // 0 for an empty listener (nothing is added).
    ListenerId add(Listener listener) {
        if (!listener) return 0;
        std::lock_guard lock(mutex_);
        const ListenerId id = ++lastId_;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    // False when no listener has that id (already removed, or 0).
    bool remove(ListenerId id) {
        std::lock_guard lock(mutex_);
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->first == id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        listeners_.clear();
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return listeners_.size();
    }

    // For back ends: calls every listener, in the order added.
    void raise(Args... args) const {
        std::vector<std::pair<ListenerId, Listener>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = listeners_;
        }
        for (auto& [id, listener] : copy) listener(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace mr::sdk
