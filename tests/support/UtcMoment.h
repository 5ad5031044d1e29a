#pragma once
// Moments on the wall clock for tests that store or list timed events: seconds after the start
// of 2025 (UTC), so every test's times read the same.
#include "engine/core/UtcTime.h"

namespace mr::test {

inline UtcTime at(double seconds) { return UtcTime::fromSeconds(1735689600).plusSeconds(seconds); }

}  // namespace mr::test
