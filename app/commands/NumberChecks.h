#pragma once
// Checks for numeric options that say in words what they take: "--since: expected a number of at
// least 0, got -1", where CLI11's own ranges print the type's limits (a 309-digit bound for a
// double) and let NaN through.
#include <CLI/CLI.hpp>

#include <string>

namespace mr::app {

// A whole number from `lo` to `hi`.
CLI::Validator wholeNumberFrom(long long lo, long long hi);
// A whole number of at least `lo`.
CLI::Validator wholeNumberAtLeast(long long lo);
// A finite number from `lo` to `hi`; `what` says what it counts ("seconds of play time").
CLI::Validator numberFrom(double lo, double hi, const std::string& what);

}  // namespace mr::app
