/*
 * Keeps all listeners in one list with the persistent ones in front, so invoke() needs no sorting.
 * Entries are shared pointers: removal marks an entry that a running invoke() may still hold in
 * its snapshot, and the mark keeps it from being called later in that run.
 */
#include "engine/ui/Event.h"

#include <algorithm>

namespace mr {

std::uint64_t Event::addListener(Listener listener) { return add(std::move(listener), false); }

std::uint64_t Event::addPersistentListener(Listener listener) { return add(std::move(listener), true); }

// With persistent P1 and run-time R1 in the list, adding persistent P2 gives P1, P2, R1.
std::uint64_t Event::add(Listener listener, bool persistent) {
    if (!listener) return 0;
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->fn = std::move(listener);
    entry->persistent = persistent;
    // Read now, because the moves below leave `entry` empty.
    const std::uint64_t id = entry->id;
    if (persistent) {
        // After the other persistent listeners, before every run-time one.
        auto firstRuntime = std::find_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->persistent; });
        entries_.insert(firstRuntime, std::move(entry));
    } else {
        entries_.push_back(std::move(entry));
    }
    return id;
}

void Event::removeListener(std::uint64_t id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
    if (it == entries_.end()) return;
    (*it)->removed = true;
    entries_.erase(it);
}

void Event::RemoveAllListeners() {
    for (auto& e : entries_) {
        if (!e->persistent) e->removed = true;
    }
    // Erases by the mark just set, so the list and any running snapshot agree on what is gone.
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
}

void Event::invoke() {
    if (entries_.empty()) return;
    // The snapshot keeps each entry alive while it runs, whatever the listeners do to the list.
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot) {
        if (!e->removed) e->fn();
    }
}

std::size_t Event::persistentListenerCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->persistent; }));
}

}  // namespace mr
