#pragma once
// The remote-configuration defaults dictionary: text key to a boxed boolean or 32-bit integer,
// kept in registration order.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace mr::services {

using RemoteDefaultValue = std::variant<bool, std::int32_t>;

class RemoteDefaults {
public:
    // Adds `key`, or replaces its value in place when it is already there.
    void set(const std::string& key, RemoteDefaultValue value);
    const RemoteDefaultValue* find(const std::string& key) const;
    const std::vector<std::pair<std::string, RemoteDefaultValue>>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::string, RemoteDefaultValue>> entries_;
};

// What the game hands to setCustomRemoteValues: adds its own keys to the defaults in place.
using CustomRemoteValuesFunction = std::function<void(RemoteDefaults&)>;

}  // namespace mr::services
