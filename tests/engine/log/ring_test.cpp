// The log's capture keeps its newest lines once full, oldest first, and writes no heap memory for
// a short line then (checked through the numbering and texts; allocation counts are the bench's);
// what its lines hold on the heap follows the lines it keeps, lap after lap.
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace mr {
namespace {

TEST(LogCapture, OnceFullTheOldestLinesGiveWayInOrder) {
    Log log(false);
    const std::size_t extra = 5;
    for (std::size_t i = 0; i < Log::kCaptureLimit + extra; ++i) log.info("line " + std::to_string(i));
    const auto all = log.since(0);
    ASSERT_EQ(all.size(), Log::kCaptureLimit);
    EXPECT_EQ(all.front().n, extra);
    EXPECT_EQ(all.front().text, "line " + std::to_string(extra));
    EXPECT_EQ(all.back().n, Log::kCaptureLimit + extra - 1);
    for (std::size_t i = 1; i < all.size(); i += 9973) EXPECT_EQ(all[i].n, all[i - 1].n + 1);
    EXPECT_FALSE(log.contains("line 4 "));
    EXPECT_FALSE(log.contains("line 0", 0));
    EXPECT_TRUE(log.contains("line 5"));
    const auto tail = log.since(Log::kCaptureLimit + extra - 2);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[1].text, "line " + std::to_string(Log::kCaptureLimit + extra - 1));
    EXPECT_EQ(log.next(), Log::kCaptureLimit + extra);
}

TEST(LogCapture, OnceFullItsHeapFollowsTheLinesItKeeps) {
    // A game's log: mostly short lines, now and then a long one of varying length. The ring's
    // length is no multiple of the long lines' period, so every lap they land on other slots.
    constexpr std::size_t kLines = 1000;
    Log log(false, kLines);
    std::size_t written = 0;
    auto lap = [&] {
        for (std::size_t i = 0; i < kLines; ++i, ++written) {
            if (written % 7 == 0) {
                log.info("Vorn: HandleRewardedAdPaid event received (currency: USD, value: " + std::string(written % 50, '0'));
            } else {
                log.info(written % 2 ? "Increase Speed" : "Revert Speed");
            }
        }
    };
    // What the long lines kept need: a buffer each, one byte for the terminator.
    auto needed = [&] {
        std::size_t bytes = 0;
        for (const LogLine& line : log.since(0)) {
            if (line.text.size() > std::string().capacity()) bytes += line.text.size() + 1;
        }
        return bytes;
    };
    lap();
    lap();
    const std::size_t twoLaps = log.captureTextBytes();
    EXPECT_LE(twoLaps, 2 * needed());
    for (int i = 0; i < 48; ++i) lap();
    EXPECT_LE(log.captureTextBytes(), 2 * needed()) << "after 50 laps; after 2: " << twoLaps;
    EXPECT_LE(log.captureTextBytes(), twoLaps + twoLaps / 4) << "after 50 laps";

    // Texts stay exact whichever way a slot's buffer went.
    const auto all = log.since(0);
    ASSERT_EQ(all.size(), kLines);
    for (const LogLine& line : all) {
        const std::string expected = line.n % 7 == 0
                                         ? "Vorn: HandleRewardedAdPaid event received (currency: USD, value: " + std::string(line.n % 50, '0')
                                         : (line.n % 2 ? "Increase Speed" : "Revert Speed");
        ASSERT_EQ(line.text, expected) << "line " << line.n;
    }
}

TEST(LogCapture, LongLinesAreBoundedByBytesAndTheNewestAreKept) {
    // A failure message from outside data, hundreds of kilobytes long, logged again and again.
    constexpr std::size_t kBudget = 1024 * 1024;
    Log log(false, Log::kCaptureLimit, kBudget);
    const std::string huge(900 * 1024, 'm');
    for (int i = 0; i < 300; ++i) {
        log.error("banner failed " + std::to_string(i) + ": " + huge);
        log.info("short " + std::to_string(i));
    }
    EXPECT_LE(log.captureTextBytes(), 2 * (kBudget + Log::kCaptureLineBytes + 256));
    const auto kept = log.since(0);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().text, "short 299") << "the newest line is kept";
    EXPECT_EQ(kept.back().n, 599u);
    for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_LT(kept[i - 1].n, kept[i].n) << "oldest first";
    bool sawCut = false;
    for (const LogLine& line : kept) {
        EXPECT_LE(line.text.size(), Log::kCaptureLineBytes + 64);
        if (line.text.find("banner failed 299: ") == 0) {
            sawCut = line.text.find("more bytes not kept]") != std::string::npos;
        }
    }
    EXPECT_TRUE(sawCut) << "a cut line says it was cut";
    EXPECT_TRUE(log.contains("short 299"));
    EXPECT_FALSE(log.contains("short 0")) << "old lines made way for the budget";

    // Short lines after the flood fill the ring again by count, not by the old bytes.
    for (int i = 0; i < 2000; ++i) log.info("after " + std::to_string(i));
    EXPECT_TRUE(log.contains("after 0"));
    EXPECT_EQ(log.since(0).back().text, "after 1999");
}

}  // namespace
}  // namespace mr
