/*
 * Builds CLI11 checks whose lambdas parse the option's text, compare it with bounds captured by
 * value, and return an empty string for a good value or a sentence with the range and the text
 * received. CLI11 takes the empty string as success. The same bounds go into the description shown
 * in the help.
 */
#include "app/commands/NumberChecks.h"

#include "engine/core/ParseWhole.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace mr::app {

namespace {

// Shortest form of a bound: 1e+07 reads worse than 10000000, 0.25 better than 0.250000.
std::string bound(double v) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::to_string(v);
    // The longer pattern goes first: to_chars writes 1e7 as 1e+07, which becomes 1e7 here, while
    // trying "e+" first would leave 1e07. A bound like 1e+100 has no "e+0" and falls to the second
    // pattern, giving 1e100.
    for (const char* exponent : {"e+0", "e+"}) {
        if (const auto at = text.find(exponent); at != std::string::npos) text.replace(at, std::string(exponent).size(), "e");
    }
    return text;
}

}  // namespace

CLI::Validator wholeNumberFrom(long long lo, long long hi) {
    const std::string expected = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, expected](std::string& text) -> std::string {
            long long v = 0;
            if (parseWhole(text, v) && v >= lo && v <= hi) return "";
            return "expected " + expected + ", got " + text;
        },
        "INT in [" + std::to_string(lo) + " - " + std::to_string(hi) + "]");
}

CLI::Validator wholeNumberAtLeast(long long lo) {
    return CLI::Validator(
        [lo](std::string& text) -> std::string {
            long long v = 0;
            if (parseWhole(text, v) && v >= lo) return "";
            return "expected a number of at least " + std::to_string(lo) + ", got " + text;
        },
        "INT >= " + std::to_string(lo));
}

CLI::Validator numberFrom(double lo, double hi, const std::string& what) {
    const std::string range = bound(lo) + " to " + bound(hi);
    return CLI::Validator(
        [lo, hi, range, what](std::string& text) -> std::string {
            double v = 0;
            // A NaN fails both comparisons, so it is refused whatever the bounds are.
            if (parseWhole(text, v) && std::isfinite(v) && v >= lo && v <= hi) return "";
            return "expected " + range + " " + what + ", got " + text;
        },
        "NUMBER in [" + range + "]");
}

}  // namespace mr::app
