#pragma once
// Reading request arguments; a missing or mistyped one throws DriveFailure(bad_args) naming it.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mr {
class GameObject;
class Engine;
}

namespace mr::drive {

const nlohmann::json* arg(const nlohmann::json& request, const char* key);
// "a, b, c" for error messages that list what is known; "none" for an empty list.
std::string joined(const std::vector<std::string>& names);
std::string requireString(const nlohmann::json& request, const char* key);
std::optional<std::string> optionalString(const nlohmann::json& request, const char* key);
std::int64_t integerArg(const nlohmann::json& request, const char* key, std::int64_t fallback, std::int64_t lo, std::int64_t hi);
double numberArg(const nlohmann::json& request, const char* key, double fallback, double lo, double hi);
bool requireBool(const nlohmann::json& request, const char* key);
std::optional<bool> optionalBool(const nlohmann::json& request, const char* key);

// The object at the request's "path" (inactive ones too), or not_found.
GameObject& objectAt(Engine& engine, const nlohmann::json& request);

}  // namespace mr::drive
