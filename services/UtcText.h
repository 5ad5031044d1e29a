#pragma once
// UTC moments held as microseconds since 1970, written as ISO 8601 text:
// "2025-01-01T00:00:30.001Z" (milliseconds; six digits when the moment has a finer part).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mr::services {

std::string formatUtcMicros(std::int64_t micros);
// Accepts "YYYY-MM-DDTHH:MM:SS[.f{1,6}]Z"; nullopt for anything else.
std::optional<std::int64_t> parseUtcMicros(std::string_view text);

}  // namespace mr::services
