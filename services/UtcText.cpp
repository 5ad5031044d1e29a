/*
 * Converts between microseconds since 1970 and ISO 8601 UTC text, handling the whole seconds and
 * the fraction separately in both directions.
 */
#include "services/UtcText.h"

#include "engine/core/Time.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace mr::services {

std::string formatUtcMicros(std::int64_t micros) {
    std::int64_t seconds = micros / 1000000;
    std::int64_t fraction = micros % 1000000;
    // Division truncates toward zero, so a moment before 1970 can leave a negative remainder.
    // Borrowing one second corrects it: -1 becomes second -1 with fraction 999999, printed as
    // 1969-12-31T23:59:59.999999Z.
    if (fraction < 0) {
        fraction += 1000000;
        --seconds;
    }
    const auto t = static_cast<std::time_t>(seconds);
    std::tm date{};
    gmtime_r(&t, &date);
    char text[80];
    if (fraction % 1000 == 0) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.tm_year + 1900, date.tm_mon + 1,
                      date.tm_mday, date.tm_hour, date.tm_min, date.tm_sec, static_cast<int>(fraction / 1000));
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", date.tm_year + 1900, date.tm_mon + 1,
                      date.tm_mday, date.tm_hour, date.tm_min, date.tm_sec, static_cast<int>(fraction));
    }
    return text;
}

std::optional<std::int64_t> parseUtcMicros(std::string_view text) {
    // The whole seconds as the engine reads them, then the optional fraction.
    constexpr std::size_t kSecondsLength = 19;  // "YYYY-MM-DDTHH:MM:SS"
    if (text.size() < kSecondsLength + 1 || text.back() != 'Z') return std::nullopt;
    std::string whole(text.substr(0, kSecondsLength));
    whole += 'Z';
    const std::optional<std::int64_t> seconds = parseUtcTimestamp(whole.c_str());
    if (!seconds) return std::nullopt;
    std::string_view rest = text.substr(kSecondsLength, text.size() - kSecondsLength - 1);
    std::int64_t fraction = 0;
    if (!rest.empty()) {
        // A bare dot is refused. The limit of 7 is the dot plus six digits, so scale is still 1
        // when the last permitted digit is used.
        if (rest.front() != '.' || rest.size() < 2 || rest.size() > 7) return std::nullopt;
        std::int64_t scale = 100000;
        for (char c : rest.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            // Each digit is weighted by its place, so short fractions need no padding: .5 gives
            // 500000 and .001 gives 1000.
            fraction += (c - '0') * scale;
            scale /= 10;
        }
    }
    return *seconds * 1000000 + fraction;
}

}  // namespace mr::services
