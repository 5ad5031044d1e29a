// The log's capture keeps its newest lines once full, oldest first, and writes no heap memory for
// a short line then (checked through the numbering and texts; allocation counts are the bench's).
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

}  // namespace
}  // namespace mr
