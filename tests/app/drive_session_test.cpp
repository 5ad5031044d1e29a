// `morphrace drive` end to end, as a subprocess on the fixture assets (tests/fixtures/drive):
// every command, replies in order with ids echoed, bad lines in the middle of a session, a
// relaunch on the same data folder, and the command-line errors.
#include "DriveProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace mr::app_test {
namespace {

using nlohmann::json;

// Describes a driver session as a table of steps and plays it against the executable in one go.
// runSession sends all the requests as a single input, then pairs the replies with the steps by
// index and judges each by the expected error code or by its check. The steps of the large session
// build on one another: a click, a set or a clock move changes what later steps expect. The
// smaller tests start the process directly, to look at exit status, relaunching and option errors.
// driveArgs supplies the shared command line, to which some tests add their own options.
struct Step {
    std::string request;                     // one input line
    const char* code;                        // nullptr: the reply must be ok
    // May be left as nullptr, which makes an empty function; runSession tests for that before
    // calling it.
    std::function<void(const json&)> check;  // on the result (or the whole reply for errors)
};

// Taking json parameters lets a caller write a bare braced list, which the library turns into an
// object when each entry is a pair led by a string. Such a list cannot be handed straight to
// EXPECT_EQ, because the macro would split it at the commas.
void expectResult(const json& want, const json& got) { EXPECT_EQ(got, want); }

// The start time is given as an option, with an offset of 120 minutes, so each session is started
// with the same values on whatever machine it runs. Callers may append further options to the
// returned list.
std::vector<std::string> driveArgs(const TempDir& data) {
    return {"drive", "--data-dir", data.path(), "--assets", fixtureAssets(), "--utc", "2024-05-01T12:00:00Z", "--tz-offset", "120"};
}

// Returns void so that ASSERT can be used. A failed ASSERT leaves only this function, not the test
// that called it.
void runSession(const std::vector<Step>& steps, const std::vector<std::string>& args) {
    std::string input;
    for (const auto& s : steps) input += s.request + "\n";
    const ProcessResult r = runMorphrace(args, input);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto replies = r.replies();
    // Has to hold before the loop indexes the replies. A single missing or extra reply would also
    // shift each later pair and bury the real failure under false ones.
    ASSERT_EQ(replies.size(), steps.size()) << r.out;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The replies are checked long after the session has ended, so the trace is what ties a
        // failure to its request.
        SCOPED_TRACE("request " + std::to_string(i) + ": " + steps[i].request + "\nreply: " + replies[i].dump());
        const json& reply = replies[i];
        if (steps[i].code) {
            // The default is the failing value: a reply with no ok field reads as true here and as
            // false in the branch below, so it fails both ways.
            EXPECT_EQ(reply.value("ok", true), false);
            EXPECT_EQ(reply.value("code", ""), steps[i].code);
            EXPECT_FALSE(reply.value("error", "").empty());
            if (steps[i].check) steps[i].check(reply);
        } else {
            // An ASSERT, since an error reply may have no result and at() would throw. It also
            // ends the run at the first step that went wrong, before steps that depend on it add
            // their own failures.
            ASSERT_EQ(reply.value("ok", false), true);
            if (steps[i].check) steps[i].check(reply.at("result"));
        }
    }
}

TEST(DriveSession, EveryCommandInOneSession) {
    // The folder must start out empty: the prefs list step expects exactly the one key Coins,
    // after Name has been set and deleted again.
    TempDir data;
    // The order matters. UI/Panel is inactive until the click on UI/Play, and UI/Play is switched
    // off after that click, which the later until steps rely on. The time scale goes to 0 and back
    // to 1 with no frame in between; left at 0, it would hold up game time in the clock steps near
    // the end.
    const std::vector<Step> steps = {
        {R"({"cmd":"scene","id":"a1"})", nullptr, [](const json& r) { expectResult({{"name", "First"}, {"index", 0}}, r); }},
        {R"({"cmd":"step","frames":3,"id":2})", nullptr,
         [](const json& r) {
             // Frames count from the start of the session. Three of them at the default 1/60 s
             // make 0.05 s on both clocks.
             EXPECT_EQ(r.at("frame"), 3);
             EXPECT_NEAR(r.at("realtime").get<double>(), 0.05, 1e-9);
             EXPECT_NEAR(r.at("time").get<double>(), 0.05, 1e-6);
         }},
        {R"({"cmd":"find","path":"UI/Play"})", nullptr,
         [](const json& r) {
             EXPECT_EQ(r.at("path"), "UI/Play");
             EXPECT_EQ(r.at("active"), true);
             EXPECT_EQ(r.at("activeInHierarchy"), true);
             EXPECT_EQ(r.at("tag"), "Untagged");
             // Arrays compare element by element, so the order of the components is checked as
             // well.
             EXPECT_EQ(r.at("components"), json({"Transform", "RectTransform", "Text", "Button"}));
         }},
        {R"({"cmd":"find","path":"UI/Panel"})", nullptr, [](const json& r) { EXPECT_EQ(r.at("activeInHierarchy"), false); }},
        {R"({"cmd":"find","component":"Button","all":true})", nullptr,
         [](const json& r) {
             // With all set, the result is an array, in the order the tree lists the objects. This
             // ASSERT leaves only the lambda, which is enough to guard the two index uses below
             // it.
             ASSERT_EQ(r.size(), 2u);
             EXPECT_EQ(r[0].at("path"), "UI/Play");
             EXPECT_EQ(r[1].at("path"), "UI/Locked");
         }},
        {R"({"cmd":"find","component":"Text"})", nullptr, [](const json& r) { EXPECT_EQ(r.at("path"), "UI/Play"); }},
        {R"({"cmd":"find","path":"UI/Nope"})", "not_found", nullptr},
        {R"({"cmd":"tree"})", nullptr,
         [](const json& r) {
             std::vector<std::string> paths;
             for (const auto& o : r) paths.push_back(o.at("path"));
             // Parents come before their children, and the inactive UI/Panel is listed like the
             // rest.
             EXPECT_EQ(paths, (std::vector<std::string>{"Game", "UI", "UI/Play", "UI/Locked", "UI/Panel", "UI/Banner"}));
         }},
        // Reflected fields of every shape the fixture has.
        {R"({"cmd":"get","path":"Game","component":"Loading","field":"speed"})", nullptr, [](const json& r) { EXPECT_EQ(r, 0.5); }},
        {R"({"cmd":"get","path":"Game","component":"Loading","field":"fillbar"})", nullptr, [](const json& r) { EXPECT_EQ(r, "UI/Panel"); }},
        {R"({"cmd":"get","path":"Game","component":"SortEnableObjectAfterDelay","field":"EnableTime"})", nullptr,
         [](const json& r) { EXPECT_EQ(r, json({1, 2})); }},
        {R"({"cmd":"get","path":"Game","component":"SortEnableObjectAfterDelay","field":"EnableObjects"})", nullptr,
         [](const json& r) { EXPECT_EQ(r, json({"UI/Banner"})); }},
        {R"({"cmd":"get","path":"UI/Play","component":"RectTransform","field":"size"})", nullptr,
         [](const json& r) { EXPECT_EQ(r, json({200, 60})); }},
        {R"({"cmd":"get","path":"Game","component":"Transform","field":"position"})", nullptr,
         [](const json& r) { EXPECT_EQ(r, json({1, 2, 3})); }},
        {R"({"cmd":"set","path":"Game","component":"Transform","field":"localScale","value":[2,2,2]})", nullptr,
         [](const json& r) { EXPECT_EQ(r, json({2, 2, 2})); }},
        {R"({"cmd":"set","path":"Game","component":"SortEnableObjectAfterDelay","field":"DisableobjectOndisable","value":"UI/Panel"})",
         nullptr, [](const json& r) { EXPECT_EQ(r, "UI/Panel"); }},
        {R"({"cmd":"set","path":"Game","component":"Loading","field":"fillbar","value":"UI/Gone"})", "bad_args",
         [](const json& r) { EXPECT_NE(r.at("error").get<std::string>().find("nothing is at path 'UI/Gone'"), std::string::npos); }},
        {R"({"cmd":"set","path":"UI/Play","component":"Text","field":"text","value":5})", "bad_args", nullptr},
        {R"({"cmd":"set","path":"UI/Play","component":"Text","field":"text","value":"Start"})", nullptr,
         [](const json& r) { EXPECT_EQ(r, "Start"); }},
        {R"({"cmd":"get","path":"UI/Play","component":"Text","field":"nope"})", "not_found", nullptr},
        {R"({"cmd":"get","path":"UI/Play","component":"Image","field":"color"})", "not_found", nullptr},
        {R"({"cmd":"get","path":"UI/Play","component":"Button","field":"enabled"})", nullptr, [](const json& r) { EXPECT_EQ(r, true); }},
        // Handlers, as a binding would call them.
        {R"({"cmd":"call","path":"UI/Banner","component":"Text","method":"setText","args":["Ready"]})", nullptr, nullptr},
        {R"({"cmd":"get","path":"UI/Banner","component":"Text","field":"text"})", nullptr, [](const json& r) { EXPECT_EQ(r, "Ready"); }},
        {R"({"cmd":"call","path":"UI/Banner","component":"Text","method":"setText","args":[45]})", "bad_args", nullptr},
        {R"({"cmd":"call","path":"UI/Banner","component":"Text","method":"setText"})", "bad_args", nullptr},
        {R"({"cmd":"call","path":"UI/Banner","component":"Text","method":"Jump"})", "not_found", nullptr},
        // A bad line in the middle of the session gets an error and the session goes on.
        {R"({"cmd":"step", "frames": )", "bad_json", nullptr},
        {R"([1, 2])", "bad_json", nullptr},
        {R"({"cmd":"nonsense","id":[1]})", "unknown_command", [](const json& r) { EXPECT_EQ(r.at("id"), json({1})); }},
        {R"({"frames":1})", "bad_args", nullptr},
        {R"({"cmd":"step","frames":-1})", "bad_args", nullptr},
        {R"({"cmd":"step","frame":2})", "bad_args", nullptr},
        // Clicks go through the button's bindings.
        {R"({"cmd":"click","path":"UI/Play"})", nullptr, nullptr},
        {R"({"cmd":"find","path":"UI/Panel"})", nullptr, [](const json& r) { EXPECT_EQ(r.at("activeInHierarchy"), true); }},
        {R"({"cmd":"get","path":"UI/Banner","component":"Text","field":"text"})", nullptr, [](const json& r) { EXPECT_EQ(r, "Go!"); }},
        {R"({"cmd":"click","path":"UI/Banner"})", "not_found", nullptr},
        {R"({"cmd":"click","path":"UI/Locked"})", "not_interactable", nullptr},
        {R"({"cmd":"set","path":"UI/Play","component":"GameObject","field":"active","value":false})", nullptr, nullptr},
        {R"({"cmd":"click","path":"UI/Play"})", "not_active", nullptr},
        // Static state.
        {R"({"cmd":"static","class":"Time","field":"frameCount"})", nullptr, [](const json& r) { EXPECT_EQ(r, 3); }},
        {R"({"cmd":"static","class":"Time","field":"timeScale","value":0})", nullptr, [](const json& r) { EXPECT_EQ(r, 0); }},
        {R"({"cmd":"static","class":"Time","field":"frameCount","value":9})", "bad_args", nullptr},
        {R"({"cmd":"static","class":"Screen","field":"orientation","value":"LandscapeLeft"})", nullptr,
         [](const json& r) { EXPECT_EQ(r, "LandscapeLeft"); }},
        {R"({"cmd":"static","class":"Screen","field":"orientation","value":"Sideways"})", "bad_args", nullptr},
        {R"({"cmd":"static","class":"Nope","field":"x"})", "not_found", nullptr},
        {R"({"cmd":"static","class":"Time","field":"timeScale","value":1})", nullptr, nullptr},
        // Stored preferences.
        {R"({"cmd":"prefs","op":"set_int","key":"Coins","value":120})", nullptr, nullptr},
        {R"({"cmd":"prefs","op":"get_int","key":"Coins"})", nullptr, [](const json& r) { EXPECT_EQ(r, 120); }},
        {R"({"cmd":"prefs","op":"get_int","key":"Missing","default":7})", nullptr, [](const json& r) { EXPECT_EQ(r, 7); }},
        {R"({"cmd":"prefs","op":"set_string","key":"Name","value":"Ann"})", nullptr, nullptr},
        {R"({"cmd":"prefs","op":"get_string","key":"Name"})", nullptr, [](const json& r) { EXPECT_EQ(r, "Ann"); }},
        {R"({"cmd":"prefs","op":"has","key":"Name"})", nullptr, [](const json& r) { EXPECT_EQ(r, true); }},
        {R"({"cmd":"prefs","op":"delete","key":"Name"})", nullptr, nullptr},
        {R"({"cmd":"prefs","op":"list"})", nullptr, [](const json& r) { EXPECT_EQ(r, json({"Coins"})); }},
        {R"({"cmd":"prefs","op":"set_int","key":"Coins","value":"many"})", "bad_args", nullptr},
        {R"({"cmd":"prefs","op":"grow"})", "bad_args", nullptr},
        // Focus and input.
        {R"({"cmd":"focus","value":false})", nullptr, [](const json& r) { EXPECT_EQ(r.at("focused"), false); }},
        {R"({"cmd":"focus","value":true})", nullptr, [](const json& r) { EXPECT_EQ(r.at("focused"), true); }},
        {R"({"cmd":"input","axis":"Horizontal","value":0.5})", nullptr, nullptr},
        {R"({"cmd":"input","key":"Space"})", nullptr, nullptr},
        {R"({"cmd":"input","button":"Jump","held":true})", nullptr, nullptr},
        {R"({"cmd":"input","key":"NoSuchKey"})", "bad_args", nullptr},
        {R"({"cmd":"input","axis":"Sideways","value":1})", "bad_args", nullptr},
        {R"({"cmd":"input"})", "bad_args", nullptr},
        // The clock moves only on request.
        {R"({"cmd":"advance","seconds":0.1})", nullptr,
         [](const json& r) {
             // 0.1 s is six frames of 1/60 s on top of the three stepped at the start. That the
             // total is exactly 9 shows that none of the requests in between ran a frame, the
             // refused steps included; the real time is likewise 0.05 + 0.1.
             EXPECT_EQ(r.at("frame"), 9);
             EXPECT_NEAR(r.at("realtime").get<double>(), 0.15, 1e-9);
         }},
        {R"({"cmd":"until","active":"UI/Play","max_seconds":0.2})", nullptr,
         [](const json& r) {
             // UI/Play was set inactive earlier and nothing turns it on, so the wait uses up its
             // whole 0.2 s. Running out of time is still an ok reply, with reached false.
             EXPECT_EQ(r.at("reached"), false);
             EXPECT_NEAR(r.at("seconds").get<double>(), 0.2, 1e-9);
         }},
        {R"({"cmd":"until","active":"UI/Panel"})", nullptr,
         [](const json& r) {
             // The click has already made UI/Panel active, and the answer is 0 seconds: the
             // condition is looked at before any frame is run.
             EXPECT_EQ(r.at("reached"), true);
             EXPECT_EQ(r.at("seconds"), 0);
         }},
        // The timed event plays the clipless source half a second after the start, which logs.
        {R"({"cmd":"until","log":"on 'Game' has no audio clip","max_seconds":5})", nullptr,
         [](const json& r) { EXPECT_EQ(r.at("reached"), true); }},
        {R"({"cmd":"until","scene":"Last","max_seconds":5})", nullptr, [](const json& r) { EXPECT_EQ(r.at("reached"), true); }},
        {R"({"cmd":"until","scene":"Elsewhere"})", "bad_args", nullptr},
        {R"({"cmd":"until","scene":"Last","log":"x"})", "bad_args", nullptr},
        {R"({"cmd":"scene"})", nullptr, [](const json& r) { expectResult({{"name", "Last"}, {"index", 1}}, r); }},
        {R"({"cmd":"log","since":0})", nullptr,
         [](const json& r) {
             const auto& lines = r.at("lines");
             // An unknown input name is refused before it reaches the game, so it leaves no line.
             ASSERT_GE(lines.size(), 1u);
             // Being number 0, this warning is the first line of the whole session, so none of the
             // requests before it, good or refused, wrote to the log.
             EXPECT_EQ(lines[0], json({{"n", 0}, {"level", "warning"}, {"text", "Play on 'Game' has no audio clip to play"}}));
             // next is one past the last line returned, which makes it the value to pass as since
             // to get only newer lines.
             EXPECT_EQ(r.at("next").get<std::size_t>(), lines.back().at("n").get<std::size_t>() + 1);
         }},
        {R"({"cmd":"log","since":1000000})", nullptr, [](const json& r) { EXPECT_TRUE(r.at("lines").empty()); }},
        {R"({"cmd":"quit","id":99})", nullptr, nullptr},
        // Nothing after quit is read.
    };
    // The last step is the quit, which gets a reply of its own, so the number of replies still
    // equals the number of steps.
    runSession(steps, driveArgs(data));
}

TEST(DriveSession, ThreeLinesWithANonsenseOneInTheMiddle) {
    TempDir data;
    const ProcessResult r = runMorphrace(driveArgs(data), "{\"cmd\":\"scene\"}\n{\"cmd\":\"nonsense\"}\n{\"cmd\":\"tree\"}\n");
    // A refused request does not change the exit status; errors are reported only in the replies.
    EXPECT_EQ(r.status, 0);
    const auto replies = r.replies();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].at("ok"), true);
    EXPECT_EQ(replies[1].at("ok"), false);
    EXPECT_EQ(replies[1].at("code"), "unknown_command");
    EXPECT_EQ(replies[2].at("ok"), true);
}

TEST(DriveSession, QuitEndsTheSessionAndLaterLinesAreNotRead) {
    TempDir data;
    const ProcessResult r = runMorphrace(driveArgs(data), "{\"cmd\":\"quit\"}\n{\"cmd\":\"scene\"}\n");
    EXPECT_EQ(r.status, 0);
    // Two lines go in and one reply comes out: the quit is answered, the scene request after it is
    // not.
    EXPECT_EQ(r.replies().size(), 1u);
}

TEST(DriveSession, SameDataFolderIsARelaunch) {
    TempDir data;
    // The newline is a separate ordinary literal joined to the raw one, because \n inside a raw
    // string would stay a backslash and an n. The child gets no quit, so the preference has to be
    // kept when the input simply ends.
    runMorphrace(driveArgs(data), R"({"cmd":"prefs","op":"set_int","key":"unlocklevel","value":4})" "\n");
    const auto again = runMorphrace(driveArgs(data), R"({"cmd":"prefs","op":"get_int","key":"unlocklevel"})" "\n").replies();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].at("result"), 4);
    // The control run: with another folder the key is absent, so the 4 read above came from the
    // shared data folder and not from a default.
    TempDir fresh;
    const auto other = runMorphrace(driveArgs(fresh), R"({"cmd":"prefs","op":"has","key":"unlocklevel"})" "\n").replies();
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].at("result"), false);
}

TEST(DriveSession, StartsInTheNamedSceneWithTheGivenFrameLength) {
    TempDir data;
    auto args = driveArgs(data);
    // Half a second per frame is exact in binary, so two frames make exactly 1.0 and the real time
    // can be compared without a tolerance.
    args.insert(args.end(), {"--scene", "Last", "--frame-dt", "0.5"});
    const auto replies = runMorphrace(args, "{\"cmd\":\"scene\"}\n{\"cmd\":\"step\",\"frames\":2}\n").replies();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].at("result").at("name"), "Last");
    EXPECT_EQ(replies[1].at("result").at("realtime"), 1.0);
}

TEST(DriveSession, BadOptionsAreRefusedWithAClearMessage) {
    TempDir data;
    // Each case pairs extra options with a piece of the expected message, some cut short after the
    // option's name. Several sit just outside a limit: 0.0009 against the minimum 0.001, and -721
    // against -720. Others are not the kind of value asked for, such as 1/60, 90.5 or a date in
    // February that does not exist.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frame-dt", "0"}, "--frame-dt: expected seconds per frame, a number from 0.001 to 1, got '0'"},
        {{"--frame-dt", "1e-300"}, "--frame-dt: expected seconds per frame, a number from 0.001 to 1, got '1e-300'"},
        {{"--frame-dt", "0.0009"}, "--frame-dt: expected"},
        {{"--frame-dt", "nan"}, "--frame-dt: expected"},
        {{"--frame-dt", "1/60"}, "--frame-dt: expected"},
        {{"--utc", "2024-02-30"}, "--utc: expected a time like 2024-05-01T12:00:00Z, got '2024-02-30'"},
        {{"--tz-offset", "90.5"}, "--tz-offset: expected whole minutes from -720 to 840"},
        {{"--tz-offset", "-721"}, "--tz-offset: expected whole minutes"},
        {{"--scene", "Nowhere"}, "--scene: expected a scene of the build list (First, Last), got 'Nowhere'"},
        {{"--assets", "/nonexistent"}, "--assets: expected a folder holding build.json"},
    };
    for (const auto& [extra, message] : cases) {
        std::vector<std::string> args = {"drive", "--data-dir", data.path()};
        // The case about --assets brings its own value, so the fixture folder is left out there
        // and the option appears only once.
        if (extra[0] != "--assets") args.insert(args.end(), {"--assets", fixtureAssets()});
        args.insert(args.end(), extra.begin(), extra.end());
        const ProcessResult r = runMorphrace(args, "{\"cmd\":\"scene\"}\n");
        EXPECT_EQ(r.status, 2) << message;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // A scene request is waiting on the input, yet nothing is printed: the options are refused
        // before any request is answered.
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(DriveSession, AScenelessStartStillServes) {
    // A build list whose first scene fails to load: the error is in the log, the session runs.
    TempDir data, assets;
    // Opening an output stream does not create folders, so the scene folder has to exist before
    // the file is written.
    std::filesystem::create_directories(assets.path() + "/scenes");
    // No --scene is given below, so the session tries to start in the first scene of this list,
    // the one that cannot load. Both files are closed at the end of their statements, before the
    // child starts.
    std::ofstream(assets.path() + "/build.json") << R"({"scenes": ["scenes/Broken.json"]})";
    std::ofstream(assets.path() + "/scenes/Broken.json") << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    const auto replies =
        runMorphrace({"drive", "--data-dir", data.path(), "--assets", assets.path()}, "{\"cmd\":\"scene\"}\n{\"cmd\":\"log\"}\n").replies();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].at("result").at("index"), -1);
    const std::string first = replies[1].at("result").at("lines").at(0).at("text");
    // The message names the file, the object and the component, which is what leads someone to the
    // faulty entry in a scene.
    EXPECT_NE(first.find("Broken.json', object 'A', component 'Nope': expected a known component type"), std::string::npos) << first;
}

}  // namespace
}  // namespace mr::app_test
