/*
 * Keeps the defaults in a vector searched from the front, which preserves their order at the cost
 * of a linear lookup.
 */
#include "services/RemoteDefaults.h"

namespace mr::services {

void RemoteDefaults::set(const std::string& key, RemoteDefaultValue value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    entries_.emplace_back(key, value);
}

// The pointer leads into the vector, so a later set() that adds a key may invalidate it.
const RemoteDefaultValue* RemoteDefaults::find(const std::string& key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

}  // namespace mr::services
