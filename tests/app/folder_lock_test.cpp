// The data folder's lock as the executable meets it: a lock file it cannot hold in a folder it
// can write (a folder of that name, a link, a FIFO, another user's file) refuses the start, with
// advice that fits the cause, instead of running unlocked; a link is never followed, a folder that
// cannot be written at all still runs (reading only), and a launch that fell back to the headless
// autoplay does not lock itself out.
#include "tests/app/DriveProcess.h"
#include "tests/app/ReachableByNobody.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mr::app_test {
namespace {

namespace fs = std::filesystem;

TEST(FolderLock, ALockFileThatCannotBeHeldRefusesTheStart) {
    TempDir elsewhere;
    const fs::path target = fs::path(elsewhere.path()) / "precious.txt";
    struct Case {
        const char* name;
        void (*make)(const fs::path& lock, const fs::path& target);
        bool asNobody;
        const char* message;
        const char* doToTheLockFile;  // the advice, which names the lock file and offers another folder
    };
    const Case cases[] = {
        {"a folder named like the lock", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }, false,
         "morphrace.lock is a folder", "remove or rename"},
        {"a link to another file", [](const fs::path& lock, const fs::path& t) { fs::create_symlink(t, lock); }, false,
         "morphrace.lock is a symbolic link", "remove or rename"},
        {"another user's lock file in a folder this user can write",
         [](const fs::path& lock, const fs::path&) {
             std::ofstream(lock) << "1\n";
             fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
             fs::permissions(lock.parent_path(), fs::perms::all);
         },
         true, "morphrace.lock cannot be opened: Permission denied", "fix the permissions of"},
        {"a FIFO named like the lock", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }, false,
         "morphrace.lock is not a regular file", "remove or rename"},
    };
    const ReachableByNobody reachable;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asNobody && geteuid() != 0) continue;  // needs a second user
        std::ofstream(target) << "keep me";
        TempDir data;
        c.make(fs::path(data.path()) / "morphrace.lock", target);
        test::ChildConditions conditions;
        conditions.asNobody = c.asNobody;
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"drive", "--data-dir", data.path(), "--assets", reachable.fixtures()},
              std::vector<std::string>{"play", "--headless", "--autoplay", "1", "--data-dir", data.path(), "--assets", reachable.assets()}}) {
            const ProcessResult r = test::runProgram(reachable.exe(), args, R"({"cmd":"scene"})" "\n", conditions);
            EXPECT_EQ(r.status, 2) << args[0] << ": " << r.out;
            EXPECT_NE(r.err.find("the data folder " + data.path() + " cannot be locked (" + c.message), std::string::npos)
                << args[0] << ": " << r.err;
            const std::string advice = std::string("; ") + c.doToTheLockFile + " " + data.path() + "/morphrace.lock";
            EXPECT_NE(r.err.find(advice), std::string::npos) << args[0] << ": " << r.err;
            EXPECT_NE(r.err.find("or give another --data-dir"), std::string::npos) << args[0] << ": " << r.err;
            EXPECT_EQ(r.err.find("close the other one"), std::string::npos) << "no other game holds the folder: " << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
        EXPECT_EQ(slurp(target), "keep me") << "the link's target is not touched";
        EXPECT_FALSE(fs::exists(fs::path(data.path()) / "prefs.sqlite3")) << "nothing is stored unlocked";
    }
}

TEST(FolderLock, AFailedWindowLaunchLetsItsHeadlessFallbackHaveTheFolder) {
    TempDir data;
    // A display that cannot be reached: the window fails to open and the game falls back.
    const ProcessResult r = test::runProgram(
        "/usr/bin/env", {"DISPLAY=:987", "SDL_VIDEODRIVER=x11", MORPHRACE_EXE, "play", "--autoplay", "1", "--data-dir", data.path()}, "");
    if (r.lacksFrontEnd() || r.out.find("this build has no window front end") != std::string::npos) {
        GTEST_SKIP() << "this build has no window front end";
    }
    EXPECT_EQ(r.err.find("is in use by another morphrace process"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("the window could not open; headless autoplay of 1 level"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("stored level 2"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace mr::app_test
