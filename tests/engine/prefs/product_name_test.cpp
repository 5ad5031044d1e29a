// The product's name is the app's to give: the engine names the log file, the data folder's lock
// and its assertion failures after it, and knows no name of its own.
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/prefs/DataFolderLock.h"
#include "tests/engine/prefs/prefs_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace mr {
namespace {

TEST(ProductName, NamesTheLogFileInTheDataFolder) {
    test::ScratchDir dir;
    {
        Engine engine(EngineOptions{false, dir.path(), Log::kCaptureLimit, "racer"});
        engine.log().error("written to the file");
    }
    EXPECT_NE(test::readBytes(dir / "racer.log").find("written to the file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "morphrace.log"));
}

TEST(ProductName, NamesTheLockAndItsHolder) {
    test::ScratchDir dir;
    std::string why;
    const auto first = DataFolderLock::acquire(dir.path(), "racer", why);
    ASSERT_NE(first, nullptr) << why;
    EXPECT_TRUE(std::filesystem::exists(dir / "racer.lock"));
    EXPECT_EQ(DataFolderLock::acquire(dir.path(), "racer", why), nullptr);
    EXPECT_NE(why.find("is in use by another racer process (pid "), std::string::npos) << why;
}

TEST(ProductNameDeathTest, PrefixesAnAssertionFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            setAssertHandler(nullptr);
            setAssertPrefix("racer");
            MR_ASSERT(1 + 1 == 3, "arithmetic");
        },
        "racer: .*assertion '1 \\+ 1 == 3' failed: arithmetic");
}

}  // namespace
}  // namespace mr
