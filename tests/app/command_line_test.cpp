// The command line as a user meets it: one exit status (2) for every usage error of every
// command, messages that say what a number must be, --version, help that names the data folder
// and the environment, tools that never touch the player's save, seeded runs that repeat, and an
// executable that finds its assets beside itself wherever it is installed.
#include "tests/app/DriveProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mr::app_test {
namespace {

namespace fs = std::filesystem;

// The is_directory test comes first because is_empty throws on a path that does not exist. A
// folder that has been removed therefore counts as a failure too, not as an empty one.
bool isEmptyFolder(const std::string& dir) { return fs::is_directory(dir) && fs::is_empty(dir); }

TEST(CommandLine, EveryUsageErrorOfEveryCommandExitsWithTwoAndSaysWhatIsWrong) {
    TempDir data;
    // One picture path serves the whole table, and no case may ever create it.
    const std::string out = data.path() + "/shot.png";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is looked for as a substring of stderr, so a row may quote the whole line,
    // command name included, or just the part that matters. Rows that begin with "morphrace play:"
    // also pin the prefix that tells the user which command refused.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"nosuchcommand"}, "nosuchcommand"},
        {{"play", "--bogus"}, "morphrace play: The following argument was not expected: --bogus"},
        {{"play", "--width", "99999"}, "morphrace play: --width: expected a whole number from 160 to 8192, got 99999"},
        {{"play", "--height", "tall"}, "--height: expected a whole number from 160 to 8192, got tall"},
        {{"play", "--seconds", "nan"}, "--seconds: expected 0 to 1e7 seconds of play time, got nan"},
        {{"play", "--render-scale", "2"}, "--render-scale: expected 0.25 to 1"},
        {{"play", "--headless", "--autoplay", "0"}, "--autoplay: expected a whole number from 1 to 1000000, got 0"},
        {{"play", "--headless", "--video-every", "-1"}, "--video-every: expected a whole number from 0 to 1000000, got -1"},
        {{"play", "--headless", "--frame-dt", "fast"}, "--frame-dt: expected seconds per frame"},
        {{"play", "--headless", "--seed", "-1"}, "morphrace play: --seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"play", "--width"}, "--width"},
        {{"drive", "--bogus"}, "morphrace drive: The following argument was not expected: --bogus"},
        {{"drive", "--utc", "yesterday"}, "morphrace drive: --utc: expected a time like 2024-05-01T12:00:00Z, got 'yesterday'"},
        {{"drive", "--tz-offset", "9999"}, "--tz-offset: expected whole minutes from -720 to 840"},
        {{"drive", "--seed", "1.5"}, "--seed: expected a whole number"},
        {{"drive", "--assets", data.path() + "/none"}, "--assets: expected a folder holding build.json"},
        {{"drive", "--scene", "Nowhere"}, "--scene: expected a scene of the build list"},
        {{"screenshot"}, "morphrace screenshot: --out is required"},
        {{"screenshot", "--out", out, "--samples", "99"}, "--samples: expected a whole number from 0 to 16, got 99"},
        {{"screenshot", "--out", out, "--seconds", "-1"}, "--seconds: expected 0 to 3600 seconds of game time, got -1"},
        {{"screenshot", "--out", out, "--width", "0"}, "--width: expected a whole number from 1 to 8192, got 0"},
        {{"analytics", "--since", "-1"}, "morphrace analytics: --since: expected a number of at least 0, got -1"},
        {{"analytics", "--since", "many"}, "--since: expected a number of at least 0, got many"},
        {{"analytics", "--bogus"}, "morphrace analytics: The following argument was not expected: --bogus"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The size test leaves a bare {"screenshot"} as it is, so that the missing --out is what
        // gets reported. One-word cases such as {"--bogus"} and commands like analytics get
        // nothing appended either.
        const bool launches = args.size() > 1 && (args[0] == "drive" || args[0] == "play" || args[0] == "screenshot");
        // The drive case that names a folder without build.json must keep its own --assets; a
        // second, good one would blur what is being refused.
        const bool assetsGiven = std::find(args.begin(), args.end(), "--assets") != args.end();
        // Valid assets are added so that the option under test is the only thing wrong. {"play",
        // "--width"} is left alone because its last word still lacks a value, and "--assets" would
        // land where that value belongs; {"screenshot", ..., "--width", "0"} ends in "0" and does
        // get them.
        if (launches && !assetsGiven && args.back() != "--width") args.insert(args.end(), {"--assets", fixtureAssets()});
        // The same guard works after the insertion above: the last word is now either the fixture
        // folder or still the dangling "--width".
        if (launches && args.back() != "--width") args.insert(args.end(), {"--data-dir", data.path() + "/data"});
        const ProcessResult r = runMorphrace(args, "");
        std::string line;
        for (const auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A bound is said as a person would write it, never as a type's limit.
        EXPECT_EQ(r.err.find("1.79769"), std::string::npos) << r.err;
        // This holds for every command, not just screenshot. As the path is shared and the folder
        // lives until the test ends, a picture written by one case also fails the cases after it.
        EXPECT_FALSE(fs::exists(out)) << "a refused screenshot wrote a picture";
    }
}

TEST(CommandLine, VersionAndHelpNameTheDataFolderAndTheEnvironment) {
    TempDir xdg;
    test::ChildConditions env;
    // A known XDG_DATA_HOME makes the folder printed by the help predictable: the temporary path
    // followed by "/morphrace".
    env.environment = {{"XDG_DATA_HOME", xdg.path()}};
    const ProcessResult version = test::runProgram(MORPHRACE_EXE, {"--version"}, "", env);
    EXPECT_EQ(version.status, 0) << version.err;
    const std::string prefix = "morphrace ";
    // rfind with position 0 can match at the very start only, so this is a "starts with" test. It
    // is an ASSERT because substr below throws when the output is shorter than the prefix.
    ASSERT_EQ(version.out.rfind(prefix, 0), 0u) << version.out;
    const std::string number = version.out.substr(prefix.size());
    // Two dots make a three-part number, as in "1.2.3". Together with the next check, which admits
    // digits, dots and newlines alone, a suffix such as "-dev" fails.
    EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << version.out;
    EXPECT_EQ(number.find_first_not_of("0123456789.\n"), std::string::npos) << version.out;
    EXPECT_EQ(number.back(), '\n') << version.out;

    struct Case {
        std::vector<std::string> args;
        std::string dataDirDefault;
    };
    const std::vector<Case> cases = {
        {{"--help"}, ""},
        {{"play", "--help"}, "the user's data folder in a window"},
        {{"drive", "--help"}, "a fresh temporary folder, removed at the end"},
        {{"screenshot", "--help"}, "a fresh temporary folder, removed at the end"},
        {{"analytics", "--help"}, "the user's data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ProcessResult r = test::runProgram(MORPHRACE_EXE, c.args, "", env);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("The user's data folder here: " + xdg.path() + "/morphrace"), std::string::npos) << r.out;
        // Each help page, the top-level one included, has to mention all five variables; a command
        // added to the table is held to the same list.
        for (const char* variable : {"MORPHRACE_ASSETS", "XDG_DATA_HOME", "HOME", "DISPLAY", "SDL_VIDEODRIVER"}) {
            EXPECT_NE(r.out.find(variable), std::string::npos) << variable << "\n" << r.out;
        }
        EXPECT_NE(r.out.find(c.dataDirDefault), std::string::npos) << r.out;
    }
    const ProcessResult play = test::runProgram(MORPHRACE_EXE, {"play", "--help"}, "", env);
    EXPECT_NE(play.out.find("--frame-dt SECONDS"), std::string::npos) << play.out;
    EXPECT_NE(play.out.find("--utc YYYY-MM-DDTHH:MM:SSZ"), std::string::npos) << play.out;
}

TEST(CommandLine, ToolsWithoutADataFolderLeaveThePlayersSaveAlone) {
    TempDir xdg, home, out;
    test::ChildConditions env;
    // Both variables are redirected because the XDG convention falls back to a folder under HOME
    // when XDG_DATA_HOME is not used. The script and the picture go to a third folder, so they
    // cannot make the two watched ones look written to.
    env.environment = {{"XDG_DATA_HOME", xdg.path()}, {"HOME", home.path()}};
    const std::string script = out.path() + "/coins.jsonl";
    // A changed coin balance is just the kind of write that would damage a save. The same request
    // reaches drive on its standard input and screenshot through the script file.
    const std::string request = R"({"cmd":"prefs","op":"set_int","key":"Coins","value":999})";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a child process reads it.
    std::ofstream(script) << request << "\n";

    const ProcessResult drive = test::runProgram(MORPHRACE_EXE, {"drive", "--assets", fixtureAssets()}, request + "\n", env);
    EXPECT_EQ(drive.status, 0) << drive.err;
    ASSERT_EQ(drive.replies().size(), 1u) << drive.out;
    // The reply proves the write really happened somewhere, so the empty folders checked below
    // mean it went elsewhere and not that nothing was stored.
    EXPECT_EQ(drive.replies()[0].at("result"), 999);

    const ProcessResult shot = test::runProgram(
        MORPHRACE_EXE, {"screenshot", "--out", out.path() + "/x.png", "--script", script, "--width", "8", "--height", "8"}, "", env);
    // Without a window front end the exit status says nothing useful, but the folder checks below
    // still apply to that run.
    if (!shot.lacksFrontEnd()) {
        EXPECT_EQ(shot.status, 0) << shot.err;
    }

    EXPECT_TRUE(isEmptyFolder(xdg.path())) << "a tool wrote into $XDG_DATA_HOME";
    EXPECT_TRUE(isEmptyFolder(home.path())) << "a tool wrote into $HOME";
}

TEST(CommandLine, DriveRunsWithOneSeedGiveTheSameRepliesAndTheSeedChoosesTheCoins) {
    // The road a player takes: the splash, the menu's play button, a won level, the video.
    const std::vector<std::string> script = {
        R"({"cmd":"until","scene":"Menu","max_seconds":20})",
        R"({"cmd":"step","frames":30})",
        R"({"cmd":"click","path":"MenuCanvas/MainMenuPanel/PlayButton"})",
        R"({"cmd":"until","scene":"Gameplay","max_seconds":20})",
        R"({"cmd":"step","frames":30})",
        R"({"cmd":"call","path":"GamePlay","component":"GamePlay","method":"startbtnPressed","args":[]})",
        R"({"cmd":"call","path":"GamePlay","component":"GamePlay","method":"winGame","args":[]})",
        R"({"cmd":"advance","seconds":1.3})",
        R"({"cmd":"click","path":"Canvas/LevelCompletePanel/VideoButton"})",
        R"({"cmd":"advance","seconds":5})",
        R"({"cmd":"analytics"})",  // the events with their install id and times
        R"({"cmd":"prefs","op":"get_int","key":"Coins","default":0})",
        R"({"cmd":"sandbox","state":true})",
        R"({"cmd":"static","class":"constant","field":"gameplaycoinConter"})",
    };
    std::string input;
    for (const auto& line : script) input += line + "\n";
    // The game's own assets are needed here: the script walks from Menu to Gameplay, and the
    // fixture assets have no Gameplay scene.
    const std::string assets = std::string(MORPHRACE_SOURCE_DIR) + "/assets";
    // Returns the raw standard output, so runs are compared byte for byte, times and install id
    // included. Every reply must also say ok, with a missing "ok" counted as false; otherwise two
    // runs that failed in the same way would pass as equal.
    auto run = [&](const std::vector<std::string>& seed) {
        std::vector<std::string> args = {"drive", "--assets", assets};
        args.insert(args.end(), seed.begin(), seed.end());
        const ProcessResult r = runMorphrace(args, input);
        EXPECT_EQ(r.status, 0) << r.err;
        for (const auto& reply : r.replies()) EXPECT_TRUE(reply.value("ok", false)) << reply;
        return r.out;
    };
    const std::string first = run({"--seed", "7"});
    EXPECT_EQ(run({"--seed", "7"}), first);
    EXPECT_EQ(run({}), run({}));  // the driver's default seed is a fixed one

    // Seeds 1 and 2 draw different base coins for the level (3 and 4).
    auto baseCoins = [](const std::string& out) {
        // The search starts at size - 2 to step over the final newline. For "a\nbc\n" (5
        // characters) it starts at 3, finds the newline at 1 and takes "bc\n" from 2. That line
        // answers the script's last request, so the gameplaycoinConter query has to stay last.
        const auto lastLine = out.substr(out.rfind('\n', out.size() - 2) + 1);
        return nlohmann::json::parse(lastLine).at("result").get<int>();
    };
    // These exact values depend on the random draws made along the scripted road, so a change in
    // how or when numbers are drawn can move them even while equal seeds still give equal runs.
    EXPECT_EQ(baseCoins(run({"--seed", "1"})), 3);
    EXPECT_EQ(baseCoins(run({"--seed", "2"})), 4);
}

TEST(CommandLine, AWindowShowsOnlyWarningsAndErrorsOnTheTerminalUnlessAskedForMore) {
    test::ChildConditions offscreen;
    // SDL's offscreen driver opens a window with no screen behind it, and the blank display
    // variables keep the run off the tester's own desktop.
    offscreen.environment = {{"SDL_VIDEODRIVER", "offscreen"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    struct Case {
        std::vector<std::string> extra;
        bool infoShown;
    };
    const std::vector<Case> cases = {{{}, false}, {{"--verbose"}, true}, {{"--log-level", "info"}, true}, {{"--log-level", "error"}, false}};
    for (const Case& c : cases) {
        // A new folder for each case means the log read below holds the lines of this launch
        // alone.
        TempDir data;
        std::vector<std::string> args = {"play", "--seconds", "1", "--frame-dt", "0.05", "--no-sound", "--data-dir", data.path()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ProcessResult r = test::runProgram(MORPHRACE_EXE, args, "", offscreen);
        // The game may fall back to headless autoplay when its window fails to open, and that run
        // would not log an open window. GTEST_SKIP returns from the whole test, so the remaining
        // cases are not tried either.
        if (r.lacksFrontEnd() || r.out.find("headless autoplay") != std::string::npos) GTEST_SKIP() << "no window here: " << r.out;
        SCOPED_TRACE(c.extra.empty() ? "default" : c.extra.back());
        EXPECT_EQ(r.status, 0) << r.err;
        // Comparing two booleans checks both directions: info lines must appear when asked for and
        // must be absent otherwise.
        EXPECT_EQ(r.err.find("[info]") != std::string::npos, c.infoShown) << r.err;
        // The log file keeps every line whatever the terminal shows.
        std::ifstream file(data.path() + "/morphrace.log");
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(logged.find("[info] render: window open"), std::string::npos) << logged.substr(0, 2000);
    }
}

// A copy of the executable laid out as an install is: PREFIX/bin/morphrace.
class InstalledLayout : public ::testing::Test {
protected:
    void SetUp() override {
        bin_ = prefix_.path() + "/bin";
        fs::create_directories(bin_);
        // The hard link is quick but fails when the temporary folder is on another file system;
        // the error code catches that and a copy is made instead. A symbolic link would resolve
        // back to the build folder, outside the prefix under test.
        std::error_code ec;
        fs::create_hard_link(MORPHRACE_EXE, bin_ + "/morphrace", ec);
        if (ec) fs::copy_file(MORPHRACE_EXE, bin_ + "/morphrace");
    }
    // Kept out of SetUp because one test needs the prefix without any assets. The link spares
    // copying the whole folder.
    void installAssets() {
        fs::create_directories(prefix_.path() + "/share/morphrace");
        fs::create_directory_symlink(std::string(MORPHRACE_SOURCE_DIR) + "/assets", prefix_.path() + "/share/morphrace/assets");
    }
    ProcessResult play(const std::vector<std::string>& extra, const std::string& assetsVariable) {
        std::vector<std::string> args = {"play", "--headless", "--autoplay", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        test::ChildConditions env;
        // The variable is set on every launch, so a value in the tester's own environment does not
        // decide which folder is used.
        env.environment = {{"MORPHRACE_ASSETS", assetsVariable}};
        return test::runProgram(bin_ + "/morphrace", args, "", env);
    }
    TempDir prefix_;
    std::string bin_;
};

TEST_F(InstalledLayout, FindsItsAssetsBesideItselfAndTheOptionAndTheVariableStillWin) {
    installAssets();
    const ProcessResult installed = play({}, "");
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_NE(installed.out.find("level 1  won"), std::string::npos) << installed.out;

    // The installed assets are still in place here, so status 2 shows that a wrong variable is
    // reported and not quietly passed over in favour of them.
    const ProcessResult badVariable = play({}, prefix_.path() + "/nowhere");
    EXPECT_EQ(badVariable.status, 2);
    EXPECT_NE(badVariable.err.find("MORPHRACE_ASSETS: expected a folder holding build.json, got '" + prefix_.path() + "/nowhere'"),
              std::string::npos)
        << badVariable.err;

    // The fixture assets have no Gameplay scene: the run shows which folder was used.
    const ProcessResult option = play({"--assets", fixtureAssets()}, prefix_.path() + "/nowhere");
    // The variable still names a missing folder in this run. Getting as far as the scene error
    // shows that --assets was used and the bad variable did not stop the launch.
    EXPECT_NE(option.err.find("no scene named Gameplay"), std::string::npos) << option.err;
    const ProcessResult variable = play({}, fixtureAssets());
    EXPECT_NE(variable.err.find("no scene named Gameplay"), std::string::npos) << variable.err;
}

TEST_F(InstalledLayout, WithoutAssetsItSaysWhereItLooked) {
    const ProcessResult r = play({}, "");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("no assets folder found"), std::string::npos) << r.err;
    // The expected path is the one worked out from the executable's place: from PREFIX/bin across
    // to PREFIX/share.
    EXPECT_NE(r.err.find(prefix_.path() + "/share/morphrace/assets"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--assets"), std::string::npos) << r.err;
    // No level may have been played, which would mean the game had found assets in some other
    // place.
    EXPECT_EQ(r.out.find("level 1"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace mr::app_test
