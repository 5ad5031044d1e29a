#pragma once
// The game's executable and assets where the user "nobody" can reach them, for tests whose child
// runs as that user (tests/support/ChildProcess.h).
#include "tests/app/DriveProcess.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace mr::app_test {

// The executable and the assets as the user "nobody" can reach them. A checkout under a folder
// other users cannot enter (a clone in root's home) is out of its reach, so then they are copied
// to a temporary folder it can enter.
class ReachableByNobody {
public:
    ReachableByNobody() {
        const std::string source = MORPHRACE_SOURCE_DIR;
        exe_ = MORPHRACE_EXE;
        fixtures_ = fixtureAssets();
        assets_ = source + "/assets";
        if (test::nobodyCanAccess(exe_, X_OK) && test::nobodyCanAccess(fixtures_ + "/build.json", R_OK) &&
            test::nobodyCanAccess(assets_ + "/build.json", R_OK)) {
            return;
        }
        copy_.emplace();
        const std::filesystem::path top = copy_->path();
        using std::filesystem::perms;
        std::filesystem::permissions(top, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
        std::filesystem::copy_file(exe_, top / "morphrace");
        std::filesystem::copy(fixtures_, top / "fixtures", std::filesystem::copy_options::recursive);
        std::filesystem::copy(assets_, top / "assets", std::filesystem::copy_options::recursive);
        exe_ = (top / "morphrace").string();
        fixtures_ = (top / "fixtures").string();
        assets_ = (top / "assets").string();
    }
    const std::string& exe() const { return exe_; }
    const std::string& fixtures() const { return fixtures_; }
    const std::string& assets() const { return assets_; }

private:
    std::optional<TempDir> copy_;
    std::string exe_, fixtures_, assets_;
};

// How to run a child that can read `folder` but not write it: as "nobody" when the tests run as
// root (whom permissions do not stop), else as this user with the folder's write bit taken away.
inline test::ChildConditions unableToWrite(const std::string& folder) {
    using std::filesystem::perms;
    std::filesystem::permissions(folder,
                                 perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
    test::ChildConditions child;
    child.asNobody = geteuid() == 0;
    if (!child.asNobody) std::filesystem::permissions(folder, perms::owner_write, std::filesystem::perm_options::remove);
    return child;
}

}  // namespace mr::app_test
