/*
 * Keeps the defaults in a plain vector searched from the front, which preserves insertion order at
 * the price of a linear lookup, and turns boxed values into text.
 */
#include "sdk/remote/RemoteDefaults.h"

#include <nlohmann/json.hpp>

namespace mr::sdk {

// The visitor has one overload for each alternative, so a boolean becomes "true" and not "1", and
// a whole double such as 1.0 keeps its fraction as "1.0".
std::string toText(const BoxedValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        // The shortest text that reads back as the same double.
        std::string operator()(double d) const { return nlohmann::json(d).dump(); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

void RemoteDefaults::set(const std::string& key, BoxedValue value) {
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

bool RemoteDefaults::add(const std::string& key, BoxedValue value) {
    if (contains(key)) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
}

// The pointer leads into the vector, so a later set or add that appends a key may invalidate it.
const BoxedValue* RemoteDefaults::find(const std::string& key) const {
    for (const auto& [k, v] : entries_) {
        if (k == key) return &v;
    }
    return nullptr;
}

}  // namespace mr::sdk
