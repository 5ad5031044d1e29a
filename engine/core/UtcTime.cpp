/*
 * Turns a count of microseconds since 1970 into ISO 8601 text and back, and shifts a stamp by a
 * fractional number of seconds. Writing splits the count into days, seconds and milliseconds with
 * floored division, then turns the day number into a calendar date. Reading walks the text from
 * left to right, refuses whatever does not fit, and reverses the same day arithmetic. Both
 * directions share the two calendar functions, which must stay exact inverses. Nothing here keeps
 * state.
 */
#include "engine/core/UtcTime.h"

#include "engine/core/Saturating.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace mr {

namespace {

constexpr std::int64_t kMicros = 1'000'000;

// Days from 1970-01-01 to the civil date (proleptic Gregorian), and back; valid far beyond the
// years a stamp will ever hold.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the very end: January 2000 belongs to
    // year 1999.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1 and year 399 within it, so the unsigned
    // values below never go negative.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // March is month 0 and February 11; adding -3 wraps in unsigned arithmetic and comes out
    // right. The 153/5 step gives the days before a month: April (1) gives 155 / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01, which therefore comes out as 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. For an era's last day, 146096, that leaves
    // 145999 and year 399; a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next civil year, undoing the shift in daysFromCivil.
    y += m <= 2;
}

// Plain division rounds towards zero, which would put moments before 1970 in the wrong second or
// day; here -1 / 1000000 gives -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::string format(std::int64_t micros, const char* suffix) {
    const std::int64_t totalSeconds = floorDiv(micros, kMicros);
    // Never negative, thanks to the floored seconds: -1 microsecond is second -1 plus 999 ms,
    // written 1969-12-31T23:59:59.999.
    const std::int64_t millis = (micros - totalSeconds * kMicros) / 1000;
    const std::int64_t days = floorDiv(totalSeconds, 86400);
    const std::int64_t secondOfDay = totalSeconds - days * 86400;
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(days, y, m, d);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lld%s", static_cast<long long>(y), m, d,
                  static_cast<long long>(secondOfDay / 3600), static_cast<long long>(secondOfDay / 60 % 60),
                  static_cast<long long>(secondOfDay % 60), static_cast<long long>(millis), suffix);
    return buffer;
}

// Reads exactly `n` ASCII digits, with no sign or spaces, and checks the bounds itself. On failure
// `out` may hold a partial value or none.
bool digits(std::string_view text, std::size_t at, std::size_t n, int& out) {
    if (at + n > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

UtcTime UtcTime::plusSeconds(double seconds) const {
    if (!std::isfinite(seconds)) return *this;
    // Offsets come from remote and stored values: clamp rather than overflow.
    constexpr double kLimit = 9.0e18;
    // The limit lies below the 64-bit maximum of about 9.22e18, so llround gets a value it can
    // represent even if the product became infinite.
    const double delta = std::clamp(seconds * 1e6, -kLimit, kLimit);
    return {addSaturated(micros, static_cast<std::int64_t>(std::llround(delta)))};
}

std::string toIso8601(UtcTime time) { return format(time.micros, "Z"); }

std::string toIso8601Local(UtcTime time, int offsetMinutes) {
    char suffix[16];
    // The sign is written apart from the digits: -90 gives "-01:30", where dividing -90 itself
    // would give two negative parts.
    const int a = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::snprintf(suffix, sizeof suffix, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', a / 60, a % 60);
    return format(time.micros + std::int64_t{offsetMinutes} * 60 * kMicros, suffix);
}

std::optional<UtcTime> parseIso8601(std::string_view text) {
    int y, mo, d, h, mi, s;
    // The length test must come before the separators are indexed; only digits() checks its own
    // range.
    if (!digits(text, 0, 4, y) || text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, mo) || text[7] != '-' ||
        !digits(text, 8, 2, d) || text[10] != 'T' || !digits(text, 11, 2, h) || text[13] != ':' ||
        !digits(text, 14, 2, mi) || text[16] != ':' || !digits(text, 17, 2, s)) {
        return std::nullopt;
    }
    std::size_t at = 19;
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        std::size_t n = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (++n > 6) return std::nullopt;
            fraction = fraction * 10 + (text[at++] - '0');
        }
        if (n == 0) return std::nullopt;
        // Scales the fraction to microseconds: ".5" reads as 5 and becomes 500000.
        for (; n < 6; ++n) fraction *= 10;
    }
    int offset = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int oh, om;
        if (!digits(text, at + 1, 2, oh) || at + 3 >= text.size() || text[at + 3] != ':' || !digits(text, at + 4, 2, om) ||
            oh > 23 || om > 59) {
            return std::nullopt;
        }
        // Reads the sign through `at`, so it must run before `at` moves past the offset.
        offset = (oh * 60 + om) * (text[at] == '-' ? -1 : 1);
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    // The month must be checked before it indexes kDays. A leap second (60) and hour 24 are
    // refused.
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return std::nullopt;
    const std::int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    // The text holds local time, so the offset is subtracted: 02:00:30+02:00 becomes 00:00:30 UTC.
    const std::int64_t seconds = days * 86400 + h * 3600 + mi * 60 + s - std::int64_t{offset} * 60;
    return UtcTime{seconds * kMicros + fraction};
}

}  // namespace mr
