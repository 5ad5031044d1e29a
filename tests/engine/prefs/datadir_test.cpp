// Where the data directory is when none is given, and creating it.
#include "tests/engine/prefs/prefs_support.h"

#include "engine/log/Log.h"
#include "engine/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace mr::test {
namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class EnvOverride {
public:
    // An empty optional clears the variable, while an empty string sets it to an empty value, so
    // tests can tell the two states apart.
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before anything changes, because setenv or
        // unsetenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // An empty old_ means the variable did not exist before, so it is removed again rather than
    // left set to an empty string.
    ~EnvOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time when it is destroyed.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept and the destructor still reads it, so the name must outlive this
    // object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

struct DirCase {
    const char* name;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::filesystem::path expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DirCase& c, std::ostream* os) { *os << c.name; }

class DefaultDataDirectory : public ::testing::TestWithParam<DirCase> {};

// Both overrides last until the end of the test body, so the call sees exactly the case's
// environment whatever the machine has set.
TEST_P(DefaultDataDirectory, FollowsTheEnvironment) {
    EnvOverride xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    EnvOverride home("HOME", GetParam().home);
    EXPECT_EQ(defaultDataDirectory("morphrace"), GetParam().expected);
}

// With XDG_DATA_HOME "rel/dir" and HOME "/home/racer", the relative path is passed over and the
// result is built from HOME. The working directory fallback expects "morphrace-data", not plain
// "morphrace".
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultDataDirectory,
    ::testing::Values(DirCase{"XdgWins", "/data/xdg", "/home/racer", "/data/xdg/morphrace"},
                      DirCase{"EmptyXdgMeansHome", "", "/home/racer", "/home/racer/.local/share/morphrace"},
                      DirCase{"RelativeXdgIsIgnored", "rel/dir", "/home/racer", "/home/racer/.local/share/morphrace"},
                      DirCase{"HomeOnly", std::nullopt, "/home/racer", "/home/racer/.local/share/morphrace"},
                      DirCase{"NothingSetUsesWorkingDirectory", std::nullopt, std::nullopt, "./morphrace-data"},
                      DirCase{"EmptyHomeUsesWorkingDirectory", std::nullopt, "", "./morphrace-data"}),
    [](const ::testing::TestParamInfo<DirCase>& p) { return std::string(p.param.name); });

TEST(EnsureDirectoryTest, CreatesMissingParentsAndAcceptsAnExistingDirectory) {
    ScratchDir scratch;
    Log log(false);
    const auto nested = scratch / "a" / "b" / "morphrace";
    EXPECT_TRUE(ensureDirectory(nested, log));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    // Repeating the call on the finished directory must succeed too, and neither call may log a
    // line.
    EXPECT_TRUE(ensureDirectory(nested, log));
    EXPECT_EQ(log.next(), 0u);
}

TEST(EnsureDirectoryTest, AFileInTheWayIsAnErrorNamingThePath) {
    ScratchDir scratch;
    Log log(false);
    writeBytes(scratch / "taken", "x");
    EXPECT_FALSE(ensureDirectory(scratch / "taken", log));
    // Here the file blocks a parent, not the target itself, and the message must still name the
    // full requested path.
    EXPECT_FALSE(ensureDirectory(scratch / "taken" / "below", log));
    auto lines = log.since(0);
    // An assertion, since the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find((scratch / "taken").string()), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[1].text.find((scratch / "taken" / "below").string()), std::string::npos) << lines[1].text;
    EXPECT_TRUE(readBytes(scratch / "taken") == "x");
}

}  // namespace
}  // namespace mr::test
