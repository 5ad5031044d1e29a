// The log file in the data folder: appended across runs and rotated at its size cap, so a long
// run (thousands of levels) never fills the disk and the newest lines are always kept.
#include "engine/log/Log.h"
#include "tests/engine/prefs/prefs_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace mr {
namespace {

TEST(LogFile, RotatesAtTheCapKeepingTheNewestLines) {
    test::ScratchDir dir;
    const auto file = dir / "morphrace.log";
    const std::string filler(200, 'x');
    const std::size_t lines = 3 * Log::kFileSizeLimit / filler.size() + 100;
    {
        Log log(false);
        ASSERT_TRUE(log.attachFile(file));
        for (std::size_t i = 0; i < lines; ++i) log.info(filler + " " + std::to_string(i));
        log.error("the last line");  // errors are flushed at once
    }
    EXPECT_LE(std::filesystem::file_size(file), Log::kFileSizeLimit);
    EXPECT_TRUE(std::filesystem::exists(dir / "morphrace.1.log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "morphrace.2.log"));
    EXPECT_FALSE(std::filesystem::exists(dir / "morphrace.3.log"));
    EXPECT_NE(test::readBytes(file).find("the last line"), std::string::npos);

    Log again(false);  // a second run appends
    ASSERT_TRUE(again.attachFile(file));
    again.error("the next run");
    const std::string text = test::readBytes(file);
    EXPECT_NE(text.find("the last line"), std::string::npos);
    EXPECT_NE(text.find("the next run"), std::string::npos);
}

}  // namespace
}  // namespace mr
