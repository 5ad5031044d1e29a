// The log capture: numbered lines read from any point, and the file sink's exact text.
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace mr::test {
namespace {

// Numbers start at 0, so after two lines next() gives 2, the number the third line will get.
// since() and contains() both include the line at the mark and leave out those before it.
TEST(LogCapture, LinesAreNumberedAndReadFromAnyPoint) {
    Log log(false);
    log.info("first");
    log.warning("second");
    const std::size_t mark = log.next();
    log.error("third: 1...1");
    auto lines = log.since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].n, 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "third: 1...1");
    EXPECT_TRUE(log.contains("1...1", mark));
    EXPECT_FALSE(log.contains("first", mark));
    EXPECT_EQ(log.since(0).size(), 3u);
}

TEST(LogCapture, FileSinkWritesTheExactText) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("mr-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner scope destroys the log before the file is read back.
        Log log(false);
        ASSERT_TRUE(log.attachFile(dir / "game.log"));
        log.info("Vorn: hello \"quoted\"");
        log.error("bad thing");
    }
    std::ifstream in(dir / "game.log");
    // The extra parentheses keep this from being parsed as a function declaration. The empty
    // braces are the end-of-stream iterator.
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("[info] Vorn: hello \"quoted\""), std::string::npos);
    EXPECT_NE(all.find("[error] bad thing"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mr::test
