// UTC time stamps: ISO 8601 text both ways, exact differences, and the simulated clock to the microsecond.
#include "engine/core/Time.h"
#include "engine/core/UtcTime.h"

#include <gtest/gtest.h>

namespace mr {
namespace {

// Every row is parsed and then written back. Writing cuts the fraction to milliseconds rather than
// rounding: .0019 s is held as 1900 microseconds but written as .001. An offset is taken off while
// parsing, so 02:00 at +02:00 is stored as midnight UTC. Times before 1970 are negative, and half
// a second before it is written as 59.500.
TEST(UtcTime, IsoTextReadsAndWrites) {
    struct Case {
        const char* text;
        std::int64_t micros;
        const char* written;
    };
    for (const Case& c : {Case{"1970-01-01T00:00:00Z", 0, "1970-01-01T00:00:00.000Z"},
                          Case{"2025-01-01T00:00:30.001Z", 1735689630001000, "2025-01-01T00:00:30.001Z"},
                          Case{"2025-01-01T00:00:30.0019Z", 1735689630001900, "2025-01-01T00:00:30.001Z"},
                          Case{"2024-02-29T23:59:59.999999Z", 1709251199999999, "2024-02-29T23:59:59.999Z"},
                          Case{"2025-01-01T02:00:00+02:00", 1735689600000000, "2025-01-01T00:00:00.000Z"},
                          Case{"1969-12-31T23:59:59.5Z", -500000, "1969-12-31T23:59:59.500Z"}}) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseIso8601(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->micros, c.micros);
        EXPECT_EQ(toIso8601(*parsed), c.written);
    }
    // Refused here are a missing zone, days the calendar lacks, hour 24, an empty or seven-digit
    // fraction, trailing text and a one-digit offset hour.
    for (const char* bad : {"", "2025-01-01", "2025-01-01T00:00:00", "2025-02-30T00:00:00Z", "2023-02-29T00:00:00Z",
                            "2025-13-01T00:00:00Z", "2025-01-01T24:00:00Z", "2025-01-01T00:00:00.Z", "2025-01-01T00:00:00.1234567Z",
                            "2025-01-01T00:00:00Zjunk", "2025-01-01T00:00:00+2:00", "x025-01-01T00:00:00Z"}) {
        EXPECT_FALSE(parseIso8601(bad)) << bad;
    }
    // The second argument is the offset in minutes. -330 moves midnight back five and a half
    // hours, into the previous year.
    EXPECT_EQ(toIso8601Local(UtcTime::fromSeconds(1735689600), 120), "2025-01-01T02:00:00.000+02:00");
    EXPECT_EQ(toIso8601Local(UtcTime::fromSeconds(1735689600), -330), "2024-12-31T18:30:00.000-05:30");
}

TEST(UtcTime, DifferencesAreExactAndTheSimulatedClockKeepsMicroseconds) {
    const UtcTime a = *parseIso8601("2025-01-01T00:00:00Z");
    const UtcTime b = *parseIso8601("2025-01-01T00:00:30.001Z");
    EXPECT_DOUBLE_EQ(b.secondsSince(a), 30.001);
    EXPECT_GT(b.secondsSince(a), 30.0);
    EXPECT_EQ(a.plusSeconds(30.001), b);

    Time time;
    time.setSimulatedUtc(1735689600, 0);
    // A sixtieth of a second is 16666.67 microseconds. Cutting each frame to whole microseconds
    // would end at 49998, so the remainder must carry over to reach 50000.
    for (int i = 0; i < 3; ++i) time.beginFrame(1.0 / 60.0);
    EXPECT_EQ(time.utcNow().micros, 1735689600000000 + 50000);
    EXPECT_EQ(time.utcNowSeconds(), 1735689600);
}

}  // namespace
}  // namespace mr
