#pragma once
// The defaults dictionary handed to the remote-configuration client: text keys to boxed values,
// kept in the order the keys were first added.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace mr::sdk {

using BoxedValue = std::variant<bool, std::int32_t, std::int64_t, double, std::string>;
// A boxed value as the client keeps it: "true"/"false" for booleans, decimal for numbers.
std::string toText(const BoxedValue& value);

class RemoteDefaults {
public:
    // Adds the key, or replaces its value where it is.
    void set(const std::string& key, BoxedValue value);
    // True when the key was not there yet (a dictionary's Add that refuses a duplicate).
    bool add(const std::string& key, BoxedValue value);
    const BoxedValue* find(const std::string& key) const;
    bool contains(const std::string& key) const { return find(key) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, BoxedValue>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, BoxedValue>> entries_;
};

}  // namespace mr::sdk
