// The remote-configuration client's file and HTTP transports: success, and every bad answer
// (timeout, oversized or malformed body, server error) as a failed fetch with its reason.
#include "tests/sdk/SandboxRig.h"
#include "tests/support/ChildProcess.h"

#include "sdk/sandbox/RemoteSource.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace mr::sdk_test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// A real HTTP server on the loopback address, run on its own thread so that the test thread can
// block in a request. Each path gives one fixed kind of answer. The constructor returns only once
// the server is running, and the destructor ends the thread, so the object must outlive the
// requests made to it.
class LocalServer {
public:
    LocalServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"SDK_adTimerInter": 45, "SDKEnableLogs": true})", "application/json");
        });
        // Holds the answer back for 700 ms, longer than the 300 ms read timeout the test sets, so
        // the client gives up first.
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(700ms);
            res.set_content("{}", "application/json");
        });
        // Well-formed JSON of a little over 65536 bytes, so only its size can be the ground for
        // refusing it.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"k\": \"" + std::string(64 * 1024, 'x') + "\"}", "application/json");
        });
        // Status 200 with a body cut off inside an array: the parser has to refuse it, not the
        // status check.
        server_.Get("/bad", [](const httplib::Request&, httplib::Response& res) { res.set_content("{\"k\": [1, 2", "application/json"); });
        server_.Get("/list", [](const httplib::Request&, httplib::Response& res) { res.set_content("[1, 2]", "application/json"); });
        server_.Get("/error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        // Binding comes before the thread starts, so port_ is set before url() can be called. The
        // system picks a free port, which keeps parallel runs from colliding.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The wait that follows matters for shutdown too: a very short test could otherwise call
        // stop() before the loop runs, and join() might then not return.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        // stop() makes listen_after_bind() return, which join() waits for. Destroying a thread
        // that is still joinable would end the process.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A fetch from an endpoint answers in a frame after the answer arrived, in real time.
std::optional<sdk::FetchResult> fetchOverHttp(SandboxRig& rig) {
    std::optional<sdk::FetchResult> fetch;
    rig.platform->remoteConfig().fetch(12h, [&fetch](const sdk::FetchResult& r) { fetch = r; });
    // At most 600 turns of 5 ms, so about three seconds of real time. The frame delivers the
    // callback and the sleep gives the transport time to work. On a timeout the result stays
    // empty, which callers check first.
    for (int i = 0; i < 600 && !fetch; ++i) {
        rig.frames(1);
        std::this_thread::sleep_for(5ms);
    }
    return fetch;
}

TEST(RemoteTransport, HttpAnswersAndEveryWayItFails) {
    LocalServer server;
    sdk::HttpLimits limits;
    limits.readTimeout = 300ms;
    limits.maxBodyBytes = 16 * 1024;
    const sdk::RemoteAnswer ok = sdk::fetchRemoteUrl(server.url("/ok"), limits);
    ASSERT_TRUE(ok.ok) << ok.reason;
    EXPECT_EQ(ok.values["SDK_adTimerInter"], 45);

    struct Case {
        const char* path;
        const char* reason;
    };
    // The 16 * 1024 limit appears in the reason as 16384. No handler exists for /missing, so the
    // server itself answers 404.
    for (const Case& c : {Case{"/slow", "did not answer"}, Case{"/big", "larger than 16384 bytes"}, Case{"/bad", "not usable JSON"},
                          Case{"/list", "not an object"}, Case{"/error", "status 500"}, Case{"/missing", "status 404"}}) {
        SCOPED_TRACE(c.path);
        const sdk::RemoteAnswer answer = sdk::fetchRemoteUrl(server.url(c.path), limits);
        EXPECT_FALSE(answer.ok);
        EXPECT_NE(answer.reason.find(c.reason), std::string::npos) << answer.reason;
    }
    // Nothing is expected to listen on port 1, so this fails before any HTTP status exists. The
    // next URL has no host at all.
    const sdk::RemoteAnswer refused = sdk::fetchRemoteUrl("http://127.0.0.1:1/x", limits);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(sdk::fetchRemoteUrl("http://", limits).ok);
}

TEST(RemoteTransport, FetchThroughTheClientFromAUrlAndFromAFile) {
    LocalServer server;
    {
        SandboxRig rig(json::object(), "", server.url("/ok"));
        const std::optional<sdk::FetchResult> fetch = fetchOverHttp(rig);
        ASSERT_TRUE(fetch);
        EXPECT_EQ(fetch->status, sdk::FetchStatus::Succeeded) << fetch->reason;
        bool done = false;
        rig.platform->remoteConfig().activate([&done](bool, std::optional<sdk::ActivateError>) { done = true; });
        rig.run(0.5);
        EXPECT_TRUE(done);
        EXPECT_EQ(rig.platform->remoteConfig().getValue("SDK_adTimerInter").longValue(), 45);
    }
    {
        // The same path through the client: the failure reaches the callback as a status, and its
        // reason must also reach the log.
        SandboxRig rig(json::object(), "", server.url("/error"));
        const std::optional<sdk::FetchResult> fetch = fetchOverHttp(rig);
        ASSERT_TRUE(fetch);
        EXPECT_EQ(fetch->status, sdk::FetchStatus::Failed);
        EXPECT_TRUE(rig.engine->log().contains("status 500"));
    }
    test::TempDir dir;
    const std::string good = dir.path() + "/good.json", bad = dir.path() + "/bad.json", big = dir.path() + "/big.json";
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // they are read.
    std::ofstream(good) << R"({"UserReviewLevelNo": 7})";
    std::ofstream(bad) << R"({"UserReviewLevelNo": {"nested": 1}})";
    std::ofstream(big) << "{\"k\": \"" << std::string(300 * 1024, 'y') << "\"}";
    EXPECT_EQ(sdk::readRemoteFile(good).values["UserReviewLevelNo"], 7);
    EXPECT_NE(sdk::readRemoteFile(bad).reason.find("UserReviewLevelNo: expected a boolean, a number or a text"), std::string::npos);
    EXPECT_NE(sdk::readRemoteFile(big).reason.find("larger than"), std::string::npos);
    EXPECT_NE(sdk::readRemoteFile(dir.path() + "/none.json").reason.find("cannot read"), std::string::npos);
    // The source argument that took a URL above takes a file path here. Simulated time is enough
    // for a file, so no real sleeping is needed.
    SandboxRig rig(json::object(), "", good);
    std::optional<sdk::FetchResult> fetch;
    rig.platform->remoteConfig().fetch(12h, [&fetch](const sdk::FetchResult& r) { fetch = r; });
    rig.run(0.5);
    rig.platform->remoteConfig().activate([](bool, std::optional<sdk::ActivateError>) {});
    rig.run(0.5);
    EXPECT_EQ(rig.platform->remoteConfig().getValue("UserReviewLevelNo").longValue(), 7);
}

}  // namespace
}  // namespace mr::sdk_test
