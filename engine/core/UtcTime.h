#pragma once
// A moment in UTC with microsecond resolution, so that differences of stamps are exact (a time
// gate of 30 s refuses at 30.000 s and opens at 30.001 s). Written as ISO 8601 text with
// milliseconds, "2025-01-01T00:00:30.001Z", wherever a field or the driver shows one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mr {

struct UtcTime {
    std::int64_t micros = 0;  // since 1970-01-01T00:00:00Z

    static UtcTime fromSeconds(std::int64_t seconds) { return {seconds * 1'000'000}; }
    // Whole microseconds, rounded to nearest.
    UtcTime plusSeconds(double seconds) const;
    // this - other, in seconds with the fraction.
    double secondsSince(UtcTime other) const {
        std::int64_t difference = 0;
        // Exact in the common case; stamps set from outside may be far enough apart to overflow.
        if (__builtin_sub_overflow(micros, other.micros, &difference)) {
            return (static_cast<double>(micros) - static_cast<double>(other.micros)) / 1e6;
        }
        return static_cast<double>(difference) / 1e6;
    }
    auto operator<=>(const UtcTime&) const = default;
};

// "2025-01-01T00:00:30.001Z": UTC, milliseconds (truncated towards the past).
std::string toIso8601(UtcTime time);
// Local time: the UTC moment shifted by the offset, with it: "2025-01-01T02:00:30.001+02:00".
std::string toIso8601Local(UtcTime time, int offsetMinutes);
// Reads "YYYY-MM-DDTHH:MM:SS[.f{1,6}]Z" (or "+HH:MM"/"-HH:MM" in place of "Z"); nullopt when it
// is not such a text or names no real date.
std::optional<UtcTime> parseIso8601(std::string_view text);

}  // namespace mr
