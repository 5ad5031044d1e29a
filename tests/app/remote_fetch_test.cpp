// Remote configuration from a hostile source, through `morphrace drive`: an endpoint that sends
// its headers and then one byte at a time fails the fetch at its deadline with a warning and the
// defaults apply; a quit while such a fetch is open ends the process at once; a cache file that
// is a FIFO or a link to /dev/zero is refused instead of freezing or filling the memory.
#include "tests/app/DriveProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace mr::app_test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Answers 200 with a body that never ends: one byte every 200 ms.
class DrippingServer {
public:
    // The route is registered before the thread starts, and the constructor returns only once the
    // server is running, so url() can be used at once.
    DrippingServer() {
        server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called again for as long as it returns true, and it never marks the
            // body as done. The client thus has its headers and a trickle of data but no end,
            // which a limit on the silence between bytes would not catch.
            res.set_chunked_content_provider("application/json", [this](std::size_t, httplib::DataSink& sink) {
                // Ten naps of 20 ms make the 200 ms between bytes. Napping in slices lets the
                // handler see stopping_ within about one nap.
                for (int i = 0; i < 10 && !stopping_; ++i) std::this_thread::sleep_for(20ms);
                if (stopping_) return false;
                return sink.write(" ", 1);
            });
        });
        // The system picks a free port, so tests running side by side do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The flag goes first: it ends a provider still dripping, which could otherwise hold up the
    // join. The join must come before the members are destroyed, because the thread uses server_.
    ~DrippingServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/drip"; }

private:
    httplib::Server server_;
    // Atomic because the test's thread sets it while a server thread reads it.
    std::atomic<bool> stopping_{false};
    int port_ = 0;
    std::thread thread_;
};

// May be called while the program is still writing the file. A last line that is only half there
// does not parse and is left out, and the next call reads it whole.
std::vector<json> repliesIn(const std::string& file) {
    std::ifstream in(file);
    std::vector<json> replies;
    for (std::string line; std::getline(in, line);) {
        json parsed = json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) replies.push_back(std::move(parsed));
    }
    return replies;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(RemoteConfigSource, ADrippingAnswerFailsAtItsDeadlineAndTheDefaultsApply) {
    DrippingServer server;
    TempDir data, out;
    const std::string output = out.path() + "/replies.jsonl";
    // The output goes to a file so that the loop can read replies while the program is still
    // running.
    test::RunningProgram drive(MORPHRACE_EXE, {"drive", "--data-dir", data.path(), "--remote-config", server.url()}, output);
    const auto start = std::chrono::steady_clock::now();
    bool failed = false;
    // The number of polls depends on real time, so it is counted to find the later replies by
    // index.
    std::size_t sent = 0;
    // Frames run while the test waits in real time, as a player's would.
    while (!failed && secondsSince(start) < 40) {
        // Each request waits at most 0.2 seconds for the log line, so replies keep coming and the
        // loop can check them between requests.
        drive.send(R"({"cmd":"until","log":"Remote config: fetch failed","max_seconds":0.2})");
        ++sent;
        std::this_thread::sleep_for(100ms);
        // The whole file is read again each round. Replies without a result are passed over.
        for (const json& r : repliesIn(output)) failed = failed || (r.contains("result") && r["result"].value("reached", false));
    }
    ASSERT_TRUE(failed) << "the fetch never failed";
    EXPECT_LT(secondsSince(start), 25) << "the 10 s deadline holds (bound far from it)";
    drive.send(R"({"cmd":"step","frames":30})");
    drive.send(R"({"cmd":"log"})");
    drive.send(R"({"cmd":"get","path":"Services","component":"VornUtility","field":"UserReviewLevelNo"})");
    drive.send(R"({"cmd":"quit"})");
    const auto quitAt = std::chrono::steady_clock::now();
    EXPECT_EQ(drive.finish(), 0);
    EXPECT_LT(secondsSince(quitAt), 5) << "the exit does not wait on the network";
    const auto replies = repliesIn(output);
    // Step, log, get and quit follow the polls. With 50 polls there are 54 replies: index 50 is
    // the step, 51 the log and 52 the review level.
    ASSERT_EQ(replies.size(), sent + 4);
    bool warned = false;
    for (const json& line : replies[sent + 1].at("result").at("lines")) {
        const std::string text = line.at("text");
        // Comparing with 0 asks for the text at the very start of the line, not merely somewhere
        // in it.
        if (line.at("level") == "warning" && text.find("Remote config: fetch failed: '" + server.url() + "' gave no complete answer within 10 s") == 0) {
            warned = true;
        }
    }
    EXPECT_TRUE(warned) << replies[sent + 1].dump().substr(0, 3000);
    EXPECT_EQ(replies[sent + 2].at("result"), 5) << "the default review level applies";
}

// Here the quit comes long before the 10 s deadline, so the exit cannot owe its speed to a fetch
// that has already failed.
TEST(RemoteConfigSource, AQuitWhileAFetchIsOpenEndsTheProcessAtOnce) {
    DrippingServer server;
    TempDir data;
    test::RunningProgram drive(MORPHRACE_EXE, {"drive", "--data-dir", data.path(), "--remote-config", server.url()});
    drive.send(R"({"cmd":"step","frames":120})");
    std::this_thread::sleep_for(500ms);  // the fetch is open and dripping
    drive.send(R"({"cmd":"quit"})");
    const auto quitAt = std::chrono::steady_clock::now();
    EXPECT_EQ(drive.finish(), 0);
    EXPECT_LT(secondsSince(quitAt), 5) << "bound far from the 10 s the fetch could still run";
}

TEST(RemoteConfigSource, ACacheFileThatIsNoFileIsRefusedAtOnce) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. An ASSERT inside
        // one returns from that lambda only, not from the test.
        void (*make)(const fs::path& cache);
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& cache) { ASSERT_EQ(mkfifo(cache.c_str(), 0600), 0); }, "it is not a regular file (a FIFO)"},
        {"a link to /dev/zero", [](const fs::path& cache) { fs::create_symlink("/dev/zero", cache); }, "it is not a regular file (a character device)"},
        {"a huge file",
         [](const fs::path& cache) {
             // The file starts like a JSON object and is then stretched to 64 MiB, or 67108864
             // bytes. The expected reason is its size, not a parse error.
             std::ofstream{cache}.put('{');
             fs::resize_file(cache, 64u * 1024u * 1024u);
         },
         "more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since mkfifo and create_symlink both fail when the name is
        // already taken.
        TempDir data;
        const fs::path cache = fs::path(data.path()) / "remote-config-cache.json";
        c.make(cache);
        // The first request waits for any line of the remote configuration, and the second fetches
        // the log to see which it was. The cache is planted before the launch, so the program
        // meets it at start-up.
        const ProcessResult r = runMorphrace({"drive", "--data-dir", data.path()},
                                             R"({"cmd":"until","log":"Remote config: ","max_seconds":30})" "\n"
                                             R"({"cmd":"log"})" "\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto replies = r.replies();
        ASSERT_EQ(replies.size(), 2u) << r.out.substr(0, 2000);
        bool told = false;
        for (const json& line : replies[1].at("result").at("lines")) {
            const std::string text = line.at("text");
            told = told || (text.find("Remote config: " + cache.string() + " cannot be used (") == 0 && text.find(c.reason) != std::string::npos);
        }
        EXPECT_TRUE(told) << replies[1].dump().substr(0, 3000);
    }
}

}  // namespace
}  // namespace mr::app_test
