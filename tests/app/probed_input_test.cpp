// Outside input as a prober types it: files that are no files (a FIFO, a folder, /dev/zero),
// scenario files with keys twice or numbers no 64-bit value holds, empty option values, streams
// without a line break, and driver requests whose answer used to name the wrong thing. Each must
// be refused at once with a message that names what is wrong, and never hang or grow.
#include "tests/app/DriveProcess.h"
#include "tests/support/Assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace mr::app_test {
namespace {

using nlohmann::json;

// Every case is a separate process that must fail before it answers anything. The first five break
// the scenario file, the last three give an option an empty value. The loop after the table runs
// those three options again for the exact wording.
TEST(ProbedInput, LaunchValuesThatWouldHangOrReadAsDefaultsAreRefused) {
    TempDir data, files;
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would wait
    // forever. The program has to look at the file's type first.
    const std::string fifo = files.path() + "/scenario.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string twice = files.path() + "/twice.json";
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before a program reads it. A parser that keeps the last of two equal keys would
    // silently take "error" here.
    std::ofstream(twice) << R"({"ads": {"rewarded": {"fill": "ad", "fill": "error"}}})";
    const std::string huge = files.path() + "/paid.json";
    // The number is 2^64-1: it fits an unsigned 64-bit integer but not a signed one, where a plain
    // conversion would turn it into -1.
    std::ofstream(huge) << R"({"ads": {"rewarded": {"paid": {"currency": "USD", "value": 18446744073709551615}}}})";
    const std::string longMessage = files.path() + "/message.json";
    // 900 * 1024 is 921600 bytes, far over the 4096 allowed, in a file that is otherwise valid
    // JSON. The refusal must therefore come from the check on this field.
    std::ofstream(longMessage) << R"({"ads": {"banner": {"message": ")" << std::string(900 * 1024, 'm') << R"("}}})";
    struct Case {
        // Exactly two entries, the option and its value, because the trace below reads both by
        // index.
        std::vector<std::string> args;
        // A part of the error output, not the whole of it, so a case can leave out the temporary
        // folder's path.
        std::string message;
    };
    const Case cases[] = {
        {{"--scenario", fifo}, "--scenario: " + fifo + ": cannot be read: it is not a regular file (a FIFO)"},
        {{"--scenario", files.path()}, "cannot be read: it is not a regular file (a folder)"},
        {{"--scenario", twice}, "key \"fill\" given twice in one object"},
        {{"--scenario", huge}, "ads.rewarded.paid.value: expected a whole number (millionths of the currency) from -2^63 to 2^63-1"},
        {{"--scenario", longMessage}, "ads.banner.message: expected a text of at most 4096 bytes"},
        {{"--frame-dt", ""}, "--frame-dt"},
        {{"--utc", ""}, "--utc"},
        {{"--tz-offset", ""}, "--tz-offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1].substr(0, 80));
        std::vector<std::string> args = {"drive", "--data-dir", data.path(), "--assets", fixtureAssets()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // A valid request is already waiting on standard input, so empty output shows that the
        // refusal came before the first request was answered.
        const ProcessResult r = runMorphrace(args, R"({"cmd":"scene"})" "\n");
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 2000);
    }
    for (const char* option : {"--frame-dt", "--utc", "--tz-offset"}) {
        const ProcessResult r = runMorphrace({"drive", "--data-dir", data.path(), "--assets", fixtureAssets(), option, ""}, "");
        EXPECT_NE(r.err.find("expected a value"), std::string::npos) << option << ": " << r.err;
    }
}

TEST(ProbedInput, AStreamWithoutLineBreaksIsCutAtTheRequestCap) {
    TempDir data, out;
    const std::string exe = MORPHRACE_EXE;
    // The shell is there for the redirection, since runMorphrace takes its input as a finite
    // string. With exec the program replaces the shell, so the status is the program's own. The
    // single quotes hold only while no path contains one.
    const ProcessResult drive = test::runProgram(
        "/bin/sh", {"-c", "exec '" + exe + "' drive --data-dir '" + data.path() + "' --assets '" + fixtureAssets() + "' </dev/zero"}, "");
    EXPECT_EQ(drive.status, 1) << drive.err;
    const auto replies = drive.replies();
    // One reply, not one for each capped piece: the session must end at the cap rather than go on
    // reading the endless stream. The check is an ASSERT because the next lines index the reply.
    ASSERT_EQ(replies.size(), 1u) << drive.out.substr(0, 500);
    EXPECT_EQ(replies[0].value("code", ""), "bad_json");
    EXPECT_NE(replies[0].value("error", "").find("a request line is longer than"), std::string::npos) << replies[0];

    const ProcessResult script = runMorphrace({"screenshot", "--out", out.path() + "/shot.png", "--script", "/dev/zero", "--data-dir",
                                               data.path(), "--assets", fixtureAssets(), "--width", "8", "--height", "8"},
                                              "");
    // The skip has to precede the status check, as a build without the front end fails this
    // command for another reason. The drive half above has been checked by then.
    if (script.lacksFrontEnd()) GTEST_SKIP() << "this build has no window front end";
    EXPECT_EQ(script.status, 1);
    EXPECT_NE(script.err.find("/dev/zero:1: the line is longer than"), std::string::npos) << script.err;
}

// All requests go through one session and are matched to their replies by position, so a refused
// request must still give exactly one reply and leave the session running.
TEST(ProbedInput, DriverAnswersNameWhatIsWrong) {
    TempDir data;
    const std::string pointer = "Canvas/LevelCompletePanel/Multiplier/Bar/Pointer";
    struct Case {
        json request;
        std::string code;
        std::string message;
    };
    // The long texts pass different ways in: 900 KiB directly in a request, and 5000 bytes, just
    // over the 4096 allowed, inside a nested scenario change. Both errors name the field, so the
    // request line itself must be accepted at that length.
    const Case cases[] = {
        {{{"cmd", "prefs"}, {"op", "frobnicate"}}, "bad_args", "\"op\": expected get_int, get_string, set_int, set_string, has, delete or list, got 'frobnicate'"},
        {{{"cmd", "sandbox"}, {"set", nullptr}}, "bad_args", "\"set\": expected an object of scenario changes, got null"},
        {{{"cmd", "static"}, {"class", "Time"}, {"field", "timeScale"}, {"value", 1e300}}, "bad_args", "expected a time scale from 0 to 100"},
        {{{"cmd", "sandbox"}, {"complete", "banner"}, {"with", "error"}, {"message", std::string(900 * 1024, 'm')}}, "bad_args",
         "\"message\": expected a text of at most 4096 bytes"},
        {{{"cmd", "sandbox"}, {"set", {{"ads", {{"banner", {{"message", std::string(5000, 'm')}}}}}}}}, "bad_args",
         "ads.banner.message: expected a text of at most 4096 bytes"},
        // The multiplier's own steps would pay coins without a video.
        {{{"cmd", "call"}, {"path", pointer}, {"component", "sortCoinsRewardedChecked"}, {"method", "OnRewardedComplete2x"}}, "not_found",
         "sortCoinsRewardedChecked.OnRewardedComplete2x is private to the component"},
        {{{"cmd", "call"}, {"path", pointer}, {"component", "sortCoinsRewardedChecked"}, {"method", "setcoinmuliple"}, {"args", {1000}}},
         "not_found", "sortCoinsRewardedChecked.setcoinmuliple is private to the component"},
    };
    std::string input;
    // dump() without an indent escapes line breaks inside strings, so each request stays on one
    // line as the driver's input needs.
    for (const Case& c : cases) input += c.request.dump() + "\n";
    // Asked last, so that the answer shows what the two refused calls before it did to the coins.
    input += R"({"cmd":"prefs","op":"get_int","key":"Coins","default":0})" "\n";
    const ProcessResult r =
        runMorphrace({"drive", "--data-dir", data.path(), "--assets", mr::test::assetsDir().string(), "--scene", "Gameplay"}, input);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto replies = r.replies();
    // Seven cases and the coins request make eight replies. A missing one would shift all later
    // comparisons, so the test stops here.
    ASSERT_EQ(replies.size(), std::size(cases) + 1) << r.out.substr(0, 2000);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].request.dump().substr(0, 120));
        // The empty default turns a reply without the key into a failed comparison instead of an
        // exception.
        EXPECT_EQ(replies[i].value("code", ""), cases[i].code) << replies[i].dump().substr(0, 500);
        EXPECT_NE(replies[i].value("error", "").find(cases[i].message), std::string::npos) << replies[i].dump().substr(0, 500);
    }
    EXPECT_EQ(replies.back().at("result"), 0) << "no coins without a video";
}

}  // namespace
}  // namespace mr::app_test
