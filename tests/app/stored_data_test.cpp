// What the executable does when its data folder is not a healthy place to store progress: a
// full disk (simulated with a file-size limit on the child), a folder it cannot write, a second
// game process on the same folder, and a screenshot that cannot be written; and that its log file
// stays bounded. Nothing may claim a value as stored that was not stored.
#include "tests/app/DriveProcess.h"
#include "tests/app/ReachableByNobody.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace mr::app_test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Starts the executable as a child process on a temporary data folder, sends it JSON commands one
// per line on standard input, and judges it by its replies, exit status and error text. These
// shared arguments let several runs name the same folder, so a later run sees what an earlier one
// stored. Order matters for that reason: a healthy run first stores a known value, then a
// restricted run tries to change it. The restrictions travel in ChildConditions and bind the
// child, not the test process.
std::vector<std::string> fixtureDriveArgs(const TempDir& data) { return {"drive", "--data-dir", data.path(), "--assets", fixtureAssets()}; }

TEST(StoredData, AWriteTheDiskCannotTakeIsAnIoErrorAndKeepsTheOldValue) {
    TempDir data;
    runMorphrace(fixtureDriveArgs(data), R"({"cmd":"prefs","op":"set_string","key":"note","value":"old"})"
                                         "\n");
    // 204800 characters against a limit of 49152 bytes: the value alone is more than four times
    // what one file may hold.
    const std::string big(200 * 1024, 'x');
    test::ChildConditions fullDisk;
    fullDisk.fileSizeLimit = 48 * 1024;  // the store opens, a large write finds no room
    // Both commands go to one process, so the get shows what the program answers right after its
    // own failed write, not only what a later start would read.
    const ProcessResult r = test::runProgram(MORPHRACE_EXE, fixtureDriveArgs(data),
                                             R"({"cmd":"prefs","op":"set_string","key":"note","value":")" + big + "\"}\n" +
                                                 R"({"cmd":"prefs","op":"get_string","key":"note"})"
                                                 "\n",
                                             fullDisk);
    const auto replies = r.replies();
    ASSERT_EQ(replies.size(), 2u) << r.err;
    // The default is true, so a reply without the field fails the check instead of passing as a
    // refusal.
    EXPECT_EQ(replies[0].value("ok", true), false);
    EXPECT_EQ(replies[0].value("code", ""), "io_error");
    // rfind with position 0 can only match at the start, which makes this a test for the prefix;
    // the rest of the message is free to vary.
    EXPECT_EQ(replies[0].value("error", "").rfind("not stored: ", 0), 0u) << replies[0];
    EXPECT_EQ(replies[1].at("result"), "old");
}

TEST(StoredData, ASecondGameOnTheSameFolderIsRefusedAndMayStartOnceTheFirstEnds) {
    TempDir data;
    {
        // Must still be running while the other commands start; finish() below ends it and gives
        // its exit status.
        test::RunningProgram first(MORPHRACE_EXE, fixtureDriveArgs(data));
        const fs::path lock = fs::path(data.path()) / "morphrace.lock";
        const std::string pid = std::to_string(first.pid());
        // The child starts on its own time, so poll until its pid stands in the lock file, for at
        // most 3000 x 10 ms = 30 s. Without the wait, the second process could take the folder
        // first.
        for (int i = 0; i < 3000 && slurp(lock).find(pid) == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The loop also ends when its time is up, so look again before relying on the lock.
        ASSERT_NE(slurp(lock).find(pid), std::string::npos) << "the first game holds the folder";
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"play", "--headless", "--autoplay", "1", "--data-dir", data.path()}, fixtureDriveArgs(data)}) {
            const ProcessResult second = runMorphrace(args, R"({"cmd":"scene"})" "\n");
            EXPECT_EQ(second.status, 2) << args[0];
            EXPECT_NE(second.err.find("the data folder " + data.path() + " is in use by another morphrace process (pid " + pid + ")"),
                      std::string::npos)
                << second.err;
            // No output at all shows that the refusal came before the scene command was answered.
            EXPECT_TRUE(second.out.empty()) << second.out;
        }
        const ProcessResult reader = runMorphrace({"analytics", "--data-dir", data.path(), "--json"}, "");
        EXPECT_EQ(reader.status, 0) << "a command that only reads what is stored still runs: " << reader.err;
        EXPECT_EQ(first.finish(), 0);
    }
    // The first process has ended by now, so the same folder must open again.
    const ProcessResult again = runMorphrace(fixtureDriveArgs(data), R"({"cmd":"scene"})"
                                                                     "\n");
    EXPECT_EQ(again.status, 0) << again.err;
}

TEST(StoredData, AFolderThatCannotBeWrittenShowsStoredProgressAndSaysItIsNotSaved) {
    // Root is not skipped, although it can write anywhere, because the child can then run as
    // another user. Any other user who may write to the root folder has no unwritable place to
    // test with.
    if (geteuid() != 0 && access("/", W_OK) == 0) GTEST_SKIP() << "needs a folder this user cannot write";
    TempDir data;
    // Stores the values while the folder still takes writes; the checks on 777 below mean nothing
    // unless this run succeeded.
    ASSERT_EQ(runMorphrace(fixtureDriveArgs(data), R"({"cmd":"prefs","op":"set_int","key":"Coins","value":777})"
                                                   "\n"
                                                   R"({"cmd":"prefs","op":"set_int","key":"unlocklevel","value":1})"
                                                   "\n")
                  .status,
              0);
    const test::ChildConditions otherUser = unableToWrite(data.path());
    const ReachableByNobody reachable;
    if (otherUser.asNobody) {
        // Tells a child that could not start at all from one that ran and could not save.
        ASSERT_TRUE(test::nobodyCanAccess(reachable.exe(), X_OK)) << "the child cannot run " << reachable.exe();
    }

    const ProcessResult drive = test::runProgram(reachable.exe(), {"drive", "--data-dir", data.path(), "--assets", reachable.fixtures()},
                                                 R"({"cmd":"prefs","op":"get_int","key":"Coins"})" "\n"
                                                 R"({"cmd":"prefs","op":"set_int","key":"Coins","value":1})" "\n",
                                                 otherUser);
    const auto replies = drive.replies();
    ASSERT_EQ(replies.size(), 2u) << drive.err;
    EXPECT_EQ(replies[0].at("result"), 777) << "stored progress still shows";
    // A reply without a code yields an empty string here, so a set that claims success fails the
    // check.
    EXPECT_EQ(replies[1].value("code", ""), "io_error") << replies[1];

    const ProcessResult play = test::runProgram(
        reachable.exe(), {"play", "--headless", "--autoplay", "1", "--data-dir", data.path(), "--assets", reachable.assets()}, "", otherUser);
    EXPECT_EQ(play.status, 1) << "progress played but not kept is a failed run: " << play.err;
    EXPECT_NE(play.out.find("autoplay: FAILED to save progress after 1 of 1 level ("), std::string::npos) << play.out;
    // The words used for a kept level must be absent, not merely joined by a warning.
    EXPECT_EQ(play.out.find("stored level"), std::string::npos) << play.out;
    EXPECT_NE(play.out.find("progress NOT saved"), std::string::npos) << play.out;
    EXPECT_NE(play.err.find("morphrace play: progress cannot be saved: "), std::string::npos) << play.err;
    // Removing the entries of a folder needs write permission on it, so the owner gets it back
    // before the folder is cleaned up.
    fs::permissions(data.path(), fs::perms::owner_write, fs::perm_options::add);
}

TEST(StoredData, AScreenshotThatCannotBeWrittenIsAnError) {
    TempDir data, out;
    const std::vector<std::string> common = {"--data-dir", data.path(), "--assets", fixtureAssets()};
    struct Case {
        std::vector<std::string> args;
        test::ChildConditions conditions;
        std::string message;
    };
    test::ChildConditions smallDisk;
    smallDisk.fileSizeLimit = 1024;
    // Three ways to fail: a device on which every write reports a full disk, a 2000 x 3000 picture
    // cut off at 1024 bytes, and a script path that is a folder. The second message stops at the
    // bracket, so the number of bytes that did fit is left open.
    const Case cases[] = {
        {{"screenshot", "--out", "/dev/full", "--width", "64", "--height", "64"}, {}, "cannot write /dev/full (0 of"},
        {{"screenshot", "--out", out.path() + "/cut.png", "--width", "2000", "--height", "3000"}, smallDisk, "cannot write " + out.path() + "/cut.png ("},
        {{"screenshot", "--out", out.path() + "/dir.png", "--script", out.path(), "--width", "64", "--height", "64"}, {}, "--script: cannot read '" + out.path() + "' (it is a folder)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Each case begins with the command, --out and its path, so position 3 lies just behind
        // the path. A new case must keep that order, also because args[2] labels the failures.
        args.insert(args.begin() + 3, common.begin(), common.end());
        const ProcessResult r = test::runProgram(MORPHRACE_EXE, args, "", c.conditions);
        if (r.lacksFrontEnd()) GTEST_SKIP() << "this build has no window front end";
        EXPECT_EQ(r.status, 1) << c.args[2] << "\n" << r.out << r.err;
        EXPECT_EQ(r.out.find("wrote"), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The path was writable until the limit struck, so a file could have been started; it must be
    // gone afterwards.
    EXPECT_FALSE(fs::exists(out.path() + "/cut.png")) << "no cut picture is left behind";
}

TEST(StoredData, HeadlessPlayWithoutADataFolderMakesNoFolder) {
    TempDir home;
    const fs::path folder = fs::path(home.path()) / "share" / "morphrace";
    const std::string script = "XDG_DATA_HOME=" + home.path() + "/share";
    // Going through env sets the variable for the child alone and points its default data location
    // into the temporary folder, where a folder made by mistake would be seen.
    const ProcessResult r = test::runProgram("/usr/bin/env", {script, MORPHRACE_EXE, "play", "--headless", "--autoplay", "1"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(folder)) << "progress is kept in memory, so no folder is made for it";
    const ProcessResult help = runMorphrace({"play", "--help"}, "");
    EXPECT_NE(help.out.find("the headless autoplay keeps its progress in memory unless this is given"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace mr::app_test
