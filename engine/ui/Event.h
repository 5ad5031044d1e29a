#pragma once
// An event without arguments and its listeners. Listeners bound by scene data are persistent:
// they run before the run-time listeners and survive RemoveAllListeners, so a component that
// clears "its" listeners on disable never unbinds what the scene wired.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mr {

class Event {
public:
    using Listener = std::function<void()>;

    // Returns an id for removeListener (never 0). Empty functions are ignored and return 0.
    std::uint64_t addListener(Listener listener);
    std::uint64_t addPersistentListener(Listener listener);
    void removeListener(std::uint64_t id);
    // Removes every run-time listener; persistent ones stay.
    void RemoveAllListeners();

    // Calls the listeners present when the call starts, persistent ones first, each in the order
    // added. A listener removed during the call is not called afterwards; one added during the
    // call first runs at the next invoke. Listeners may invoke this event again.
    void invoke();

    std::size_t listenerCount() const { return entries_.size(); }
    std::size_t persistentListenerCount() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        Listener fn;
        bool persistent = false;
        bool removed = false;
    };
    std::uint64_t add(Listener listener, bool persistent);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace mr
