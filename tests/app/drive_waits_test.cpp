// What `until` waits on besides scenes, logs and objects (sandbox state, a stored analytics event,
// the remote fetch over HTTP in real time), and `screenshot` inside a drive session.
#include "tests/app/DriveProcess.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace mr::app_test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The component and method are looked up by these strings, so their spelling must match the game's
// exactly, as must the event name awaited below.
const std::string kShow = R"({"cmd":"call","path":"Services","component":"VornUtility","method":"ShowInterestitial","args":[null]})";

// Every request ends in a newline, the last one included, since the driver reads one request per
// line.
std::string lines(const std::vector<std::string>& requests) {
    std::string out;
    for (const auto& r : requests) out += r + "\n";
    return out;
}

TEST(DriveWaits, UntilWaitsOnSandboxStateAndStoredAnalytics) {
    struct Case {
        const char* request;
        // Looked at only when code is empty. A wait that runs out of time is still an ok reply,
        // with reached false; an error code is kept for requests that make no sense.
        bool reached;
        const char* code;  // for a refused request
    };
    // The waits that must fail carry max_seconds 1 to end soon. An unknown sandbox name gives
    // not_found, while a known one with an unsuitable or missing condition, or two things to wait
    // on at once, gives bad_args.
    const Case cases[] = {
        {R"({"cmd":"until","sandbox":"interstitial.loads","at_least":1})", true, ""},
        {R"({"cmd":"until","sandbox":"interstitial.ready","equals":true})", true, ""},
        {R"({"cmd":"until","sandbox":"interstitial.loads","at_least":1000,"max_seconds":1})", false, ""},
        {R"({"cmd":"until","analytics":"RewardedVideoShown","max_seconds":1})", false, ""},
        {R"({"cmd":"until","sandbox":"nope.loads","at_least":1})", false, "not_found"},
        {R"({"cmd":"until","sandbox":"interstitial.unit","at_least":1})", false, "bad_args"},
        {R"({"cmd":"until","sandbox":"interstitial.loads"})", false, "bad_args"},
        {R"({"cmd":"until","at_least":1})", false, "bad_args"},
        {R"({"cmd":"until","remote":"soon"})", false, "bad_args"},
        {R"({"cmd":"until","remote":"done","analytics":"x"})", false, "bad_args"},
    };
    for (const Case& c : cases) {
        TempDir data;
        const auto replies = runMorphrace({"drive", "--data-dir", data.path()}, lines({c.request})).replies();
        ASSERT_EQ(replies.size(), 1u) << c.request;
        if (*c.code) {
            EXPECT_EQ(replies[0].value("code", ""), c.code) << c.request << " " << replies[0];
        } else {
            // This has to be an ASSERT: reading a missing key of a const json object with [] is
            // undefined behaviour.
            ASSERT_TRUE(replies[0].value("ok", false)) << c.request << " " << replies[0];
            EXPECT_EQ(replies[0]["result"]["reached"], c.reached) << c.request;
        }
    }

    // One session now walks the whole chain: remote fetch done, interstitial ready, shown, event
    // stored, events listed. The fresh folder matters for the last check, which expects the show
    // to be the first event in the list.
    TempDir data;
    const auto replies = runMorphrace({"drive", "--data-dir", data.path()},
                                      lines({R"({"cmd":"until","remote":"done"})", R"({"cmd":"until","sandbox":"interstitial.ready","equals":true})",
                                             kShow, R"({"cmd":"until","analytics":"InterestitialShown"})", R"({"cmd":"analytics"})"}))
                             .replies();
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(replies[2]["result"], true);
    EXPECT_EQ(replies[3]["result"]["reached"], true) << "the event stored after the command started";
    EXPECT_EQ(replies[4]["result"]["events"][0]["name"], "InterestitialShown");
}

TEST(DriveWaits, UntilRemoteDoneHoldsTheFramesWhileAnHttpFetchIsUnderWay) {
    httplib::Server server;
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(700ms);  // far longer than the driver needs for the frames it would run
        res.set_content(R"({"SDK_adTimerInter": 45})", "application/json");
    });
    // Binding before the thread starts means the port is known, and free of clashes with other
    // tests, by the time the URL is built.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);

    TempDir data;
    const ProcessResult r =
        runMorphrace({"drive", "--data-dir", data.path(), "--remote-config", "http://127.0.0.1:" + std::to_string(port) + "/slow"},
                     lines({R"({"cmd":"until","remote":"done","max_seconds":5})", R"({"cmd":"sandbox","state":true})",
                            R"({"cmd":"get","path":"Services","component":"VornUtility","field":"adTimerInter"})"}));
    // stop comes before join because listen_after_bind returns only once the server is stopped.
    // Both come before the first ASSERT, since leaving the test with the thread unjoined would end
    // the whole process.
    server.stop();
    serving.join();
    const auto replies = r.replies();
    ASSERT_EQ(replies.size(), 3u) << r.err;
    EXPECT_EQ(replies[0]["result"]["reached"], true) << replies[0];
    // max_seconds counts frame time, which the driver can run through much faster than real time.
    // Had frames kept running during the 700 ms answer, the 5 seconds could have been used up
    // before it came.
    EXPECT_LT(replies[0]["result"]["seconds"].get<double>(), 5.0) << "frame time did not run out while the server thought";
    EXPECT_EQ(replies[1]["result"]["remote"]["lastFetch"], "succeeded");
    EXPECT_EQ(replies[2]["result"], 45) << "the fetched value was applied";
}

using mr::test::fileBytes;

TEST(DriveWaits, ScreenshotInsideASessionWritesThePictureAndTheSessionGoesOn) {
    TempDir data;
    const std::string a = data.path() + "/a.png";
    const std::string b = data.path() + "/b.png";
    const auto replies =
        runMorphrace({"drive", "--data-dir", data.path(), "--assets", std::string(MORPHRACE_SOURCE_DIR) + "/assets", "--scene", "Menu"},
                     lines({R"({"cmd":"step","frames":2})", R"({"cmd":"screenshot","out":")" + a + R"(","width":90,"height":160})",
                            R"({"cmd":"step"})", R"({"cmd":"screenshot","out":")" + b + R"(","width":90,"height":160})",
                            R"({"cmd":"screenshot","out":"/dev/full","width":90,"height":160})",
                            R"({"cmd":"screenshot","out":")" + a + R"(","width":0})"}))
            .replies();
    ASSERT_EQ(replies.size(), 6u);
    // Checked before any result is read, since a refused screenshot has no result to index.
    if (replies[1].value("code", "") == "not_found") GTEST_SKIP() << "this build has no window front end";
    ASSERT_TRUE(replies[1].value("ok", false)) << replies[1];
    EXPECT_EQ(replies[1]["result"]["frame"], 2);
    EXPECT_EQ(replies[1]["result"]["scene"], "Menu");
    // The first picture was taken at frame 2 and a step without "frames" advances by one, hence 3.
    EXPECT_EQ(replies[3]["result"]["frame"], 3) << "the same session, not a new launch";
    for (const std::string& file : {a, b}) {
        const auto png = fileBytes(file);
        // The size check keeps the indexes below in range. PNG stores width in bytes 16 to 19 and
        // height in 20 to 23, highest byte first; 90 and 160 both fit in one byte, so bytes 19 and
        // 23 hold them whole.
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png[1], 'P');
        EXPECT_EQ(png[19], 90u) << "width";
        EXPECT_EQ(png[23], 160u) << "height";
    }
    // /dev/full is a Linux device that opens normally but fails each write as if the disk were
    // full, so this reaches the write error and not a bad path.
    EXPECT_EQ(replies[4].value("code", ""), "io_error") << replies[4];
    EXPECT_EQ(replies[5].value("code", ""), "bad_args") << replies[5];
}

}  // namespace
}  // namespace mr::app_test
