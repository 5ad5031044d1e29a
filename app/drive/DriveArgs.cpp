/*
 * Reads typed values out of a driver request. Everything goes through arg(), which decides what
 * counts as missing; the optional readers then hand present values to their strict counterparts. A
 * bad value leaves as a DriveFailure with kBadArgs, an unknown object path as one with kNotFound,
 * so callers need no error checks of their own.
 */
#include "app/drive/DriveArgs.h"

#include "app/drive/DriveProtocol.h"
#include "engine/core/Engine.h"

#include <cmath>

namespace mr::drive {

// An explicit null counts as missing. The pointer leads into the request, so it must not outlive
// it.
const nlohmann::json* arg(const nlohmann::json& request, const char* key) {
    auto it = request.find(key);
    return it == request.end() || it->is_null() ? nullptr : &*it;
}

std::string requireString(const nlohmann::json& request, const char* key) {
    const auto* v = arg(request, key);
    if (!v || !v->is_string()) throw DriveFailure(kBadArgs, std::string("\"") + key + "\": expected a text");
    return v->get<std::string>();
}

// Only absence gives nullopt; a value of the wrong type still throws.
std::optional<std::string> optionalString(const nlohmann::json& request, const char* key) {
    if (!arg(request, key)) return std::nullopt;
    return requireString(request, key);
}

// Accepts a float when it is whole: 3.0 reads as 3, while 2.5 throws. The fallback is returned
// without a range check.
std::int64_t integerArg(const nlohmann::json& request, const char* key, std::int64_t fallback, std::int64_t lo, std::int64_t hi) {
    const auto* v = arg(request, key);
    if (!v) return fallback;
    const std::string range = " from " + std::to_string(lo) + " to " + std::to_string(hi);
    // The library also calls unsigned values integers, so this test must come first. Comparing
    // with hi before the cast keeps huge values from turning negative; hi itself must not be
    // negative.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(u) >= lo) return static_cast<std::int64_t>(u);
    } else if (v->is_number_integer()) {
        const auto i = v->get<std::int64_t>();
        if (i >= lo && i <= hi) return i;
    } else if (v->is_number_float()) {
        const double d = v->get<double>();
        if (d == std::trunc(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) return static_cast<std::int64_t>(d);
    }
    throw DriveFailure(kBadArgs, std::string("\"") + key + "\": expected a whole number" + range);
}

// Both bounds are included, and the fallback is not checked against them.
double numberArg(const nlohmann::json& request, const char* key, double fallback, double lo, double hi) {
    const auto* v = arg(request, key);
    if (!v) return fallback;
    if (v->is_number()) {
        const double d = v->get<double>();
        if (std::isfinite(d) && d >= lo && d <= hi) return d;
    }
    throw DriveFailure(kBadArgs, std::string("\"") + key + "\": expected a number from " + nlohmann::json(lo).dump() + " to " +
                                     nlohmann::json(hi).dump());
}

bool requireBool(const nlohmann::json& request, const char* key) {
    const auto* v = arg(request, key);
    if (!v || !v->is_boolean()) throw DriveFailure(kBadArgs, std::string("\"") + key + "\": expected true or false");
    return v->get<bool>();
}

std::optional<bool> optionalBool(const nlohmann::json& request, const char* key) {
    if (!arg(request, key)) return std::nullopt;
    return requireBool(request, key);
}

GameObject& objectAt(Engine& engine, const nlohmann::json& request) {
    const std::string path = requireString(request, "path");
    GameObject* o = engine.findByPath(path);
    if (!o) throw DriveFailure(kNotFound, "no object at path '" + path + "'");
    return *o;
}

// For messages: "a" and "b" give "a, b", and an empty list gives "none".
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

}  // namespace mr::drive
