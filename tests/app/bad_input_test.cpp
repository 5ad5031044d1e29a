// The executable against bad outside input: numbers at the edges of what JSON can say, absurd
// values for settable state, frame lengths and play times that would never end, unknown input
// names, and asset files that are not what they claim. Each case is a command line or a driver
// session as a prober would type it; each must answer with its normal error, never abort or hang.
#include "tests/app/DriveProcess.h"

#include "game/constant.h"
#include "tests/support/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mr::app_test {
namespace {

using nlohmann::json;

// Runs one driver process over the given lines and returns its replies in order. The checks in
// here are EXPECTs, which let the caller go on after a failure, so a caller has to assert the size
// before it indexes the replies. Each call is a new process; two calls with the same data folder
// share what the first one left there.
std::vector<json> drive(const TempDir& data, const std::vector<std::string>& lines, const std::vector<std::string>& extra = {},
                        const std::string& assets = fixtureAssets()) {
    std::string input;
    for (const auto& l : lines) input += l + "\n";
    std::vector<std::string> args = {"drive", "--data-dir", data.path(), "--assets", assets};
    args.insert(args.end(), extra.begin(), extra.end());
    const ProcessResult r = runMorphrace(args, input);
    EXPECT_EQ(r.status, 0) << r.err;
    auto replies = r.replies();
    EXPECT_EQ(replies.size(), lines.size()) << r.out << r.err;
    return replies;
}

TEST(BadInput, NumbersTooLargeForJsonAreBadJsonAndTheSessionGoesOn) {
    TempDir data;
    // A double ends near 1.8e308, so a plain integer of 400 digits is out of range too, without
    // any exponent.
    const std::string digits400(400, '9');
    const std::vector<std::string> lines = {
        R"({"cmd":"scene","id":1e999})",
        R"({"cmd":"step","frames":-1e400})",
        R"({"cmd":"step","frames":)" + digits400 + "}",
        R"({"cmd":"static","class":"Time","field":"timeScale","value":1e309})",
        R"({"cmd":"scene","id":2})",
    };
    const auto replies = drive(data, lines);
    ASSERT_EQ(replies.size(), lines.size());
    // Stops before the last line, which is the valid command that shows the session survived the
    // four bad ones.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(replies[i].value("code", ""), "bad_json");
        EXPECT_NE(replies[i].value("error", "").find("number out of range at line 1, column"), std::string::npos) << replies[i];
    }
    EXPECT_EQ(replies.back().value("ok", false), true);
}

TEST(BadInput, AnOverflowingNumberInAScriptOrABuildListIsAnErrorNamingWhere) {
    TempDir data, assets, out;
    {
        const std::string script = out.path() + "/script.jsonl";
        std::ofstream(script) << "{\"cmd\":\"step\"}\n{\"cmd\":\"step\",\"frames\":1e999}\n";
        const ProcessResult r = runMorphrace({"screenshot", "--out", out.path() + "/shot.png", "--script", script, "--data-dir",
                                              data.path(), "--assets", fixtureAssets(), "--width", "8", "--height", "8"},
                                             "");
        if (r.lacksFrontEnd()) GTEST_SKIP() << "this build has no window front end";
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("script.jsonl:2:"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("bad_json"), std::string::npos) << r.err;
        // A script that fails must not leave a picture behind that could be taken for a result.
        EXPECT_FALSE(std::filesystem::exists(out.path() + "/shot.png"));
    }
    {
        // The number starts at column 13, because {"scenes": [ takes up the first twelve
        // characters; the message checked below counts from 1.
        std::ofstream(assets.path() + "/build.json") << "{\"scenes\": [1e999]}";
        const auto replies = drive(data, {R"({"cmd":"scene"})", R"({"cmd":"log"})"}, {}, assets.path());
        ASSERT_EQ(replies.size(), 2u);
        // An unreadable build list does not end the session: it goes on with no scene, shown as
        // index -1, and the reason is the first line of the log.
        EXPECT_EQ(replies[0].at("result").at("index"), -1);
        const std::string first = replies[1].at("result").at("lines").at(0).at("text");
        EXPECT_NE(first.find("build.json': expected valid JSON, but: malformed JSON: number out of range at line 1, column 13: '1e999' is too large for a number"),
                  std::string::npos)
            << first;
    }
}

TEST(BadInput, TimeScalesAboveTheLimitAreRefusedAndAFrameAlwaysEnds) {
    TempDir data;
    // 100.5 and 100 sit on either side of the limit, which is itself allowed. The accepted value
    // comes after the refused ones, so the step that follows runs at a known scale.
    const auto replies = drive(data, {
                                         R"({"cmd":"static","class":"Time","field":"timeScale","value":1e30})",
                                         R"({"cmd":"static","class":"Time","field":"timeScale","value":100.5})",
                                         R"({"cmd":"static","class":"Time","field":"timeScale","value":-1})",
                                         R"({"cmd":"static","class":"Time","field":"timeScale","value":100})",
                                         R"({"cmd":"step","frames":10})",
                                     });
    ASSERT_EQ(replies.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(replies[i].value("code", ""), "bad_args") << replies[i];
        EXPECT_NE(replies[i].value("error", "").find("expected a time scale from 0 to 100"), std::string::npos) << replies[i];
    }
    EXPECT_EQ(replies[3].at("result"), 100.0);
    // Ten frames of 1/60 second at scale 100 make about 16.667 seconds of game time, so the
    // largest allowed scale is applied in full and not cut down within a frame.
    EXPECT_NEAR(replies[4].at("result").at("time").get<double>(), 10 * 100.0 / 60.0, 1e-3);
}

TEST(BadInput, FrameLengthsAndPlayTimesThatWouldNeverEndAreRefused) {
    TempDir data;
    // Each case pairs a command line with the part of the error it must print. At 1e-300 seconds a
    // frame, one second of play would need 1e300 frames. Comparisons with nan are false, so a
    // check written as "below 0 or above the limit" would let it through, and an end time of nan
    // would never be reached.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"play", "--headless", "--autoplay", "1", "--frame-dt", "1e-300"}, "--frame-dt: expected seconds per frame, a number from 0.001 to 1"},
        {{"screenshot", "--out", data.path() + "/x.png", "--seconds", "1", "--frame-dt", "1e-300"}, "--frame-dt: expected"},
        {{"play", "--seconds", "nan"}, "--seconds: expected 0 to 1e7 seconds"},
        {{"play", "--headless", "--seconds", "nan"}, "--seconds: expected"},
    };
    for (const auto& [args, message] : cases) {
        std::vector<std::string> full = args;
        full.insert(full.end(), {"--data-dir", data.path(), "--assets", fixtureAssets()});
        const ProcessResult r = runMorphrace(full, "");
        // Skips just this case, so the play cases after it still run in a build without the front
        // end.
        if (args[0] == "screenshot" && r.lacksFrontEnd()) continue;  // a build without the window front end
        // Status 2 marks a refused command line, unlike the 1 expected above from a screenshot
        // whose script fails while being read.
        EXPECT_EQ(r.status, 2) << args[0] << " " << args.back() << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

TEST(BadInput, UnknownInputNamesStayErrors) {
    TempDir data;
    // The unknown button and axis are each sent twice: asking for a name once must not make it
    // known the second time. The two valid names at the end show that the refusals did not disturb
    // the session.
    const auto replies = drive(data, {
                                         R"({"cmd":"input","button":"Zap"})",
                                         R"({"cmd":"input","button":"Zap"})",
                                         R"({"cmd":"input","axis":"Sideways","value":1})",
                                         R"({"cmd":"input","axis":"Sideways","value":1})",
                                         R"({"cmd":"input","key":"Hyper"})",
                                         R"({"cmd":"input","button":"Jump"})",
                                         R"({"cmd":"input","axis":"Horizontal","value":0.5})",
                                     });
    ASSERT_EQ(replies.size(), 7u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(replies[i].value("code", ""), "bad_args") << i << ": " << replies[i];
    EXPECT_NE(replies[0].value("error", "").find("unknown button name 'Zap'"), std::string::npos) << replies[0];
    EXPECT_NE(replies[2].value("error", "").find("unknown axis name 'Sideways'"), std::string::npos) << replies[2];
    EXPECT_EQ(replies[5].value("ok", false), true);
    EXPECT_EQ(replies[6].value("ok", false), true);
}

// Counters that players and the driver can set are stepped without signed overflow (the
// sanitizer build aborts on it; a plain build wrapped the stored level to -2147483648).
TEST(BadInput, CountersAtTheIntegerLimitDoNotOverflow) {
    TempDir data;
    // This first session serves to look up the path of the GamePlay object. The second one is a
    // new process that starts the same scene and steps the same two frames, so the path is
    // expected to hold there.
    const auto replies = drive(data,
                               {
                                   R"({"cmd":"step","frames":2})",
                                   R"({"cmd":"find","component":"GamePlay"})",
                                   R"({"cmd":"static","class":"constant","field":"currentLevel","value":2147483647})",
                               },
                               {"--scene", "Gameplay"}, mr::test::assetsDir().string());
    ASSERT_EQ(replies.size(), 3u);
    const std::string gameplay = replies[1].at("result").at("path");
    // The level is set to the limit right before the win, so adding one to it as a plain int would
    // overflow. The stored level is then read back from the preferences.
    const auto after = drive(data,
                             {
                                 R"({"cmd":"step","frames":2})",
                                 R"({"cmd":"static","class":"constant","field":"currentLevel","value":2147483647})",
                                 R"({"cmd":"call","path":")" + gameplay + R"(","component":"GamePlay","method":"winGame"})",
                                 R"({"cmd":"prefs","op":"get_int","key":"unlocklevel"})",
                                 R"({"cmd":"static","class":"constant","field":"currentLevel"})",
                             },
                             {"--scene", "Gameplay"}, mr::test::assetsDir().string());
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[2].value("ok", false), true) << after[2];
    EXPECT_GE(after[3].at("result"), 1) << "past the last level the stored level wraps into the game's levels";
    // Together with the check above, this asks for a stored level from 1 to totallevel - 1, not
    // for one exact value.
    EXPECT_LT(after[3].at("result"), game::constant::totallevel);
    // The win changes the stored level and leaves the static counter as it was set.
    EXPECT_EQ(after[4].at("result"), 2147483647);

    // A folder of its own, so the menu does not start from the level the win above has stored.
    TempDir menuData;
    const auto shop = drive(menuData, {R"({"cmd":"step","frames":2})", R"({"cmd":"find","component":"charcterSelection"})"},
                            {"--scene", "Menu"}, mr::test::assetsDir().string());
    ASSERT_EQ(shop.size(), 2u);
    const std::string path = shop[1].at("result").at("path");
    // Both ends are tried in one session. The second set overwrites whatever the first arrow left,
    // so the two halves do not depend on each other.
    const auto arrows =
        drive(menuData,
              {
                  R"({"cmd":"step","frames":2})",
                  R"({"cmd":"set","path":")" + path + R"(","component":"charcterSelection","field":"currectchar","value":2147483647})",
                  R"({"cmd":"call","path":")" + path + R"(","component":"charcterSelection","method":"nextArrowPressed"})",
                  R"({"cmd":"get","path":")" + path + R"(","component":"charcterSelection","field":"currectchar"})",
                  R"({"cmd":"set","path":")" + path + R"(","component":"charcterSelection","field":"currectchar","value":-2147483648})",
                  R"({"cmd":"call","path":")" + path + R"(","component":"charcterSelection","method":"PreArrowPressed"})",
                  R"({"cmd":"get","path":")" + path + R"(","component":"charcterSelection","field":"currectchar"})",
              },
              {"--scene", "Menu"}, mr::test::assetsDir().string());
    ASSERT_EQ(arrows.size(), 7u);
    // Going on from the largest int lands on character 1. Going back from the smallest int is only
    // held to being 1 or more.
    EXPECT_EQ(arrows[3].at("result"), 1) << arrows[3];
    EXPECT_GE(arrows[6].at("result").get<int>(), 1) << arrows[6];
}

// The fuzzer's seed sessions (edge numbers among them) through the real driver: one reply a
// line, never an abort.
TEST(BadInput, EveryFuzzSeedLineGetsOneReply) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(MORPHRACE_SOURCE_DIR) + "/fuzz/seeds-drive")) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            // Blank lines and lines with a quit command are left out, since drive() expects
            // exactly as many replies as lines sent, and a quit would end the session before the
            // rest were read.
            if (line.find_first_not_of(" \t\r") != std::string::npos && line.find("\"quit\"") == std::string::npos) lines.push_back(line);
        }
        // Each seed file gets its own data folder, so a failure can be repeated from that one
        // file.
        TempDir data;
        const auto replies = drive(data, lines);
        // Seeds hold bad input on purpose, so ok may be true or false here; what counts is that
        // the reply has it.
        for (const auto& r : replies) EXPECT_TRUE(r.contains("ok")) << r;
    }
}

}  // namespace
}  // namespace mr::app_test
