#pragma once
// Guards for outside JSON: parsing with a readable message, and a nesting limit checked
// without recursion (deep values would otherwise overflow the stack when printed or walked).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

constexpr std::size_t kMaxJsonDepth = 200;

// The parsed value, or nullopt with `error` like "malformed JSON: parse error at line 3,
// column 7: ..." or "JSON nested deeper than 200 levels".
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error);

// How parseJsonText treats a key given twice in one object.
enum class DuplicateKeys { LastWins, Refused };
// As above; with DuplicateKeys::Refused a repeated key is an error naming it and its place
// ("malformed JSON: key \"fill\" given twice in one object") instead of silently
// keeping the last value.
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error, DuplicateKeys duplicates);

// True if `value` nests deeper than `limit` levels.
bool jsonDeeperThan(const nlohmann::json& value, std::size_t limit);

}  // namespace mr
