// A refused folder lock says what to do about its cause: closing the other game helps only when
// another process holds the lock; a folder, a link or a FIFO in the lock file's place has to be
// removed or renamed.
#include "engine/prefs/DataFolderLock.h"
#include "tests/engine/prefs/prefs_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace mr {
namespace {

namespace fs = std::filesystem;

TEST(FolderLockAdvice, FitsTheCauseOfTheRefusal) {
    const std::string closeTheOther = "one game runs on a data folder at a time (close the other one, or give another --data-dir)";
    struct Case {
        const char* name;
        // Puts what refuses the lock in place; what it returns is held until the lock was asked for.
        std::function<std::unique_ptr<DataFolderLock>(const fs::path& dir)> refuse;
        const char* cause;
        bool heldByAnother;
    };
    const Case cases[] = {
        {"another holder",
         [](const fs::path& dir) {
             std::string why;
             return DataFolderLock::acquire(dir, "morphrace", why);
         },
         "is in use by another morphrace process", true},
        {"a folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "morphrace.lock");
             return nullptr;
         },
         "(morphrace.lock is a folder)", false},
        {"a link",
         [](const fs::path& dir) {
             std::ofstream(dir / "elsewhere") << "keep me";
             fs::create_symlink(dir / "elsewhere", dir / "morphrace.lock");
             return nullptr;
         },
         "(morphrace.lock is a symbolic link)", false},
        {"a FIFO",
         [](const fs::path& dir) {
             EXPECT_EQ(::mkfifo((dir / "morphrace.lock").c_str(), 0644), 0);
             return nullptr;
         },
         "(morphrace.lock is not a regular file)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        const std::unique_ptr<DataFolderLock> other = c.refuse(dir.path());
        std::string why;
        EXPECT_EQ(DataFolderLock::acquire(dir.path(), "morphrace", why), nullptr);
        EXPECT_NE(why.find(c.cause), std::string::npos) << why;
        const std::string advice =
            c.heldByAnother ? closeTheOther : "remove or rename " + (dir / "morphrace.lock").string() + ", or give another --data-dir";
        EXPECT_TRUE(why.ends_with("; " + advice)) << why;
    }
}

}  // namespace
}  // namespace mr
