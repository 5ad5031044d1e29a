/*
 * Turns booleans and numbers into log text, using std::to_chars without a precision for the
 * shortest digits.
 */
#include "services/RemoteValueText.h"

#include <array>
#include <charconv>

namespace mr::services {

namespace {

template <class F>
std::string shortest(F value) {
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc()) return "NaN";
    return std::string(buffer.data(), end);
}

}  // namespace

std::string boolText(bool value) { return value ? "True" : "False"; }
std::string shortestDecimal(double value) { return shortest(value); }
// Kept apart from double: 0.1f prints as 0.1 here, but widened to double it would print as
// 0.10000000149011612.
std::string shortestDecimal(float value) { return shortest(value); }

}  // namespace mr::services
