/*
 * Interprets the stored text of a remote value at each typed read and gives names to the status
 * enums. The reads report no failure: text that does not fit gives false or 0. Numbers go through
 * std::from_chars, so the locale has no influence on them.
 */
#include "sdk/remote/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace mr::sdk {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char may hold.
std::string lowered(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Accepts only a text that is a number to its last character: "12x" fails because ptr stops before
// end. from_chars also reads "inf" and "nan", which isfinite turns away. Use `out` only when the
// result is true.
bool readNumber(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

}  // namespace

bool RemoteValue::booleanValue() const {
    const std::string t = lowered(text_);
    return t == "true" || t == "1" || t == "yes" || t == "on";
}

std::int64_t RemoteValue::longValue() const {
    std::int64_t whole = 0;
    const char* begin = text_.data();
    const char* end = begin + text_.size();
    auto [ptr, ec] = std::from_chars(begin, end, whole);
    // Whole integers are settled here, without a detour through double, which would lose digits
    // above 2^53. "12.9" stops at the point and goes on to the number branch below.
    if (ec == std::errc() && ptr == end && !text_.empty()) return whole;
    const std::string t = lowered(text_);
    if (t == "true") return 1;
    if (t == "false") return 0;
    double d = 0;
    if (ec == std::errc::result_out_of_range || readNumber(text_, d)) {
        if (ec == std::errc::result_out_of_range) d = text_.front() == '-' ? -1e300 : 1e300;
        // This bound is 2^63, one above the largest 64-bit integer, so equality must be caught
        // too: casting such a double would be undefined.
        if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(std::trunc(d));
    }
    return 0;
}

double RemoteValue::doubleValue() const {
    double d = 0;
    if (readNumber(text_, d)) return d;
    const std::string t = lowered(text_);
    // "false" needs no case of its own, since it ends in the same 0 as unreadable text.
    if (t == "true") return 1;
    return 0;
}

const char* toString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UnavailableOther";
}

const char* scenarioName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::UnavailableDisabled: return "unavailable_disabled";
    case DependencyStatus::UnavailableInvalid: return "unavailable_invalid";
    case DependencyStatus::UnavailableMissing: return "unavailable_missing";
    case DependencyStatus::UnavailablePermission: return "unavailable_permission";
    case DependencyStatus::UnavailableUpdateRequired: return "unavailable_update_required";
    case DependencyStatus::UnavailableUpdating: return "unavailable_updating";
    case DependencyStatus::UnavailableOther: return "unavailable_other";
    }
    return "unavailable_other";
}

const char* toString(FetchStatus status) {
    switch (status) {
    case FetchStatus::Succeeded: return "succeeded";
    case FetchStatus::Failed: return "failed";
    case FetchStatus::Cancelled: return "cancelled";
    }
    return "failed";
}

}  // namespace mr::sdk
