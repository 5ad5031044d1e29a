// The log file's lines and names: written without spdlog, they read as its pattern
// "%Y-%m-%d %H:%M:%S.%e [%l] %v" wrote them, its backups are named as its rotating sink named
// them, and a warning or an error is on disk at once with every line before it.
#include "engine/log/Log.h"
#include "engine/log/LogFile.h"
#include "tests/engine/prefs/prefs_support.h"

#include <gtest/gtest.h>

#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <chrono>
#include <fstream>
#include <string>

namespace mr {
namespace {

struct LineCase {
    const char* name;
    std::int64_t epochMs;
    spdlog::level::level_enum level;
    const char* text;
};

class FileLines : public testing::TestWithParam<LineCase> {};

TEST_P(FileLines, ReadAsThePatternWritesThem) {
    const LineCase c = GetParam();
    spdlog::pattern_formatter pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v", spdlog::pattern_time_type::local, "\n");
    LogFile file("unused.log", 1, 0);
    std::string got;
    // Each case after another second and then twice, so the per-second stamp is made again and
    // also reused.
    for (const std::int64_t ms : {c.epochMs - 1000, c.epochMs, c.epochMs}) {
        spdlog::details::log_msg msg("", c.level, c.text);
        msg.time = spdlog::log_clock::time_point(std::chrono::milliseconds(ms));
        spdlog::memory_buf_t want;
        pattern.format(msg, want);
        const spdlog::string_view_t level = spdlog::level::to_string_view(c.level);
        file.formatLine(got, std::string_view(level.data(), level.size()), c.text, msg.time);
        EXPECT_EQ(got, std::string(want.data(), want.size())) << ms;
    }
}

INSTANTIATE_TEST_SUITE_P(
    TimesAndLevels, FileLines,
    testing::Values(LineCase{"Info", 1798761600123, spdlog::level::info, "Increase Speed"},
                    LineCase{"WarningNoMillis", 1798761600000, spdlog::level::warn, "late"},
                    LineCase{"ErrorLastMilli", 1798761659999, spdlog::level::err, "x"},
                    LineCase{"Empty", 1700000000450, spdlog::level::info, ""},
                    LineCase{"LongText", 1700000000007, spdlog::level::info,
                             "Vorn: rewarded video loaded for placement level_complete_multiplier after 3 tries, "
                             "then shown, paid and closed; the analytics event went out with every field the "
                             "services layer keeps for it, which makes this line longer than most"}),
    [](const testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

TEST(FileLines, BackupsAreNamedAsTheRotatingSinkNamedThem) {
    for (const char* name : {"data/morphrace.log", "morphrace.log", "data/noext", "data/.hidden", "data/trailing.",
                             "data/two.dots.txt", "dir.d/plain"}) {
        for (std::size_t index : {0u, 1u, 2u}) {
            EXPECT_EQ(LogFile::backupName(name, index).string(),
                      spdlog::sinks::rotating_file_sink_mt::calc_filename(name, index))
                << name << " " << index;
        }
    }
}

TEST(FileLines, AWarningIsOnDiskAtOnceWithTheLinesBeforeIt) {
    test::ScratchDir dir;
    const auto file = dir / "morphrace.log";
    Log log(false);
    ASSERT_TRUE(log.attachFile(file));
    for (int i = 0; i < 50; ++i) log.info("Increase Speed");
    log.warning("a warning");
    const std::string text = test::readBytes(file);  // the log is still open: nothing was closed
    EXPECT_NE(text.find("] a warning\n"), std::string::npos);
    EXPECT_NE(text.find("[info] Increase Speed\n"), std::string::npos);
}

TEST(FileLines, AFileThatCannotBeOpenedIsReportedAndLogsGoOn) {
    test::ScratchDir dir;
    Log log(false);
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    EXPECT_FALSE(log.attachFile(dir / "blocker" / "morphrace.log"));
    EXPECT_TRUE(log.contains("Log: cannot open log file"));
    log.info("still logging");
    EXPECT_TRUE(log.contains("still logging"));
}

}  // namespace
}  // namespace mr
