// The upload into a real ClickHouse (Debian's clickhouse-server run by scripts/clickhouse-local.sh
// on 127.0.0.1): headless levels played with the upload on, games killed while they upload, and
// then every stored event is in the table exactly once, with its context; and a batch whose
// acknowledgement is lost on the way back, sent again and folded by the table.
#include "sdk/analytics/EventStore.h"
#include "tests/app/DriveProcess.h"
#include "tests/support/AnswerDroppingRelay.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace mr::app_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* kServer = "/usr/sbin/clickhouse-server";

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The collector for one test: its own folder and ports, stopped however the test ends.
class LocalClickHouse {
public:
    LocalClickHouse() : http_(freePort()), tcp_(freePort()) {
        const ProcessResult r = script("start");
        started_ = r.exitedZero();
        startLog_ = r.out + r.err;
    }
    ~LocalClickHouse() { script("stop"); }
    bool started() const { return started_; }
    int httpPort() const { return http_; }
    const std::string& startLog() const { return startLog_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(http_) + "/"; }
    std::string query(const std::string& sql) const {
        const ProcessResult r = test::runProgram("/usr/bin/curl", {"-sS", "--max-time", "20", url(), "--data-binary", sql}, "");
        EXPECT_TRUE(r.exitedZero()) << sql << ": " << r.err;
        return r.out;
    }

private:
    ProcessResult script(const std::string& what) const {
        return test::runProgram("/usr/bin/env",
                                {"CLICKHOUSE_DIR=" + dir_.path(), "CLICKHOUSE_HTTP_PORT=" + std::to_string(http_),
                                 "CLICKHOUSE_TCP_PORT=" + std::to_string(tcp_), std::string(MORPHRACE_SOURCE_DIR) + "/scripts/clickhouse-local.sh",
                                 what},
                                "");
    }
    TempDir dir_;
    int http_;
    int tcp_;
    bool started_ = false;
    std::string startLog_;
};

TEST(ClickHouseUpload, EveryStoredEventArrivesOnceWithItsContextThroughKillsDuringUpload) {
    if (!fs::exists(kServer)) {
        GTEST_SKIP() << "clickhouse-server is not installed (scripts/install-deps.sh installs the test packages)";
    }
    LocalClickHouse clickhouse;
    ASSERT_TRUE(clickhouse.started()) << clickhouse.startLog();
    TempDir data;
    const std::vector<std::string> play = {"play", "--headless", "--data-dir", data.path(), "--analytics-upload", clickhouse.url()};

    std::vector<std::string> twenty = play;
    twenty.insert(twenty.end(), {"--autoplay", "20"});
    const ProcessResult first = runMorphrace(twenty, "");
    ASSERT_TRUE(first.exitedZero()) << first.err;

    // Each launch starts by sending what is waiting; a kill lands before, during or after that.
    std::mt19937 random(26);
    int killed = 0;
    for (int i = 0; i < 50; ++i) {
        std::vector<std::string> args = play;
        args.insert(args.end(), {"--autoplay", "4"});
        test::RunningProgram game(MORPHRACE_EXE, args);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 150)(random)));
        killed += ::kill(game.pid(), SIGKILL) == 0;
        game.finish();
    }
    EXPECT_GT(killed, 0);
    const ProcessResult drain = runMorphrace({"analytics", "upload", "--data-dir", data.path(), "--to", clickhouse.url()}, "");
    ASSERT_TRUE(drain.exitedZero()) << drain.out << drain.err;

    const ProcessResult summary = runMorphrace({"analytics", "--data-dir", data.path(), "--summary", "--format", "json"}, "");
    ASSERT_TRUE(summary.exitedZero()) << summary.err;
    const json counts = json::parse(summary.out);
    const std::string install = counts["launches"][0]["install"];
    const std::int64_t stored = counts["events"];
    ASSERT_GT(stored, 20);
    const std::string where = " FROM morphrace_events FINAL WHERE install_id = '" + install + "'";
    EXPECT_EQ(std::stoll(clickhouse.query("SELECT count()" + where)), stored);
    EXPECT_EQ(std::stoll(clickhouse.query("SELECT count() FROM (SELECT n" + where + " GROUP BY n HAVING count() > 1)")), 0)
        << "no (install id, number) twice";
    EXPECT_EQ(std::stoll(clickhouse.query("SELECT max(n)" + where)), stored) << "numbers 1 to the last, none missing";

    // The context arrived with each event: the first one as the local store has it.
    const std::string lines = runMorphrace({"analytics", "--data-dir", data.path(), "--format", "jsonl"}, "").out;
    const json local = json::parse(lines.substr(0, lines.find('\n')));
    const json row = json::parse(clickhouse.query("SELECT name, launch, app_version, scene, level" + where + " AND n = 1 FORMAT JSONEachRow"));
    EXPECT_EQ(row["name"], local["name"]);
    EXPECT_EQ(row["launch"], local["launch"]);
    EXPECT_EQ(row["app_version"], local["version"]);
    EXPECT_EQ(row["scene"], local["scene"]);
    EXPECT_EQ(row["level"], local["level"]);
    EXPECT_EQ(std::stoll(clickhouse.query("SELECT uniqExact(launch)" + where)), counts["launches"].size())
        << "every launch that stored events is told apart";
}

// Killed games reach a repeat only by chance; here the acknowledgement of the first batch is lost
// for sure. A relay passes the insert on and ClickHouse takes it, but the relay closes the
// connection towards the upload instead of passing the 200 on; the next upload sends the batch
// again, and the table holds it twice until its parts merge.
TEST(ClickHouseUpload, ABatchTakenWhoseAcknowledgementIsLostIsSentAgainAndFoldedByTheTable) {
    if (!fs::exists(kServer)) {
        GTEST_SKIP() << "clickhouse-server is not installed (scripts/install-deps.sh installs the test packages)";
    }
    LocalClickHouse clickhouse;
    ASSERT_TRUE(clickhouse.started()) << clickhouse.startLog();
    // A merge would fold the repeat out of the parts before the count without FINAL could see it.
    clickhouse.query("SYSTEM STOP MERGES morphrace_events");
    TempDir data;
    const ProcessResult play = runMorphrace({"play", "--headless", "--autoplay", "4", "--data-dir", data.path()}, "");
    ASSERT_TRUE(play.exitedZero()) << play.err;
    const auto storedEvents = [&] {
        std::string why;
        const auto store = sdk::EventStore::openForReading(fs::path(data.path()) / sdk::kAnalyticsFile, why);
        EXPECT_TRUE(store) << why;
        return store ? std::pair(store->last(), store->acknowledged()) : std::pair<std::int64_t, std::int64_t>(-1, -1);
    };
    const std::int64_t stored = storedEvents().first;
    const int batch = 3;
    ASSERT_GT(stored, batch) << "more than one batch, so the upload goes on past the repeat";

    test::AnswerDroppingRelay relay(clickhouse.httpPort(), 1);
    const std::vector<std::string> upload = {"analytics", "upload",  "--data-dir",          data.path(),  "--to",
                                             relay.url(), "--batch", std::to_string(batch), "--attempts", "1"};
    const ProcessResult lost = runMorphrace(upload, "");
    EXPECT_EQ(lost.status, 1) << lost.out << lost.err;
    ASSERT_EQ(relay.droppedAnswers(), std::vector<std::string>{"HTTP/1.1 200 OK"}) << "ClickHouse took the first batch";
    EXPECT_EQ(std::stoll(clickhouse.query("SELECT count() FROM morphrace_events")), batch);
    EXPECT_EQ(storedEvents().second, 0) << "the upload never heard that the batch was taken";

    const ProcessResult again = runMorphrace(upload, "");
    ASSERT_TRUE(again.exitedZero()) << again.out << again.err;
    EXPECT_GT(relay.relayed(), 0);
    EXPECT_EQ(std::stoll(clickhouse.query("SELECT count() FROM morphrace_events")), stored + batch) << "the repeat is in the table";
    EXPECT_EQ(std::stoll(clickhouse.query("SELECT count() FROM morphrace_events FINAL")), stored);
    EXPECT_EQ(std::stoll(clickhouse.query("SELECT count() FROM (SELECT install_id, n FROM morphrace_events FINAL GROUP BY install_id, n "
                                          "HAVING count() > 1)")),
              0)
        << "no (install id, number) twice";
    EXPECT_EQ(storedEvents(), std::pair(stored, stored)) << "the outbox is empty";
}

}  // namespace
}  // namespace mr::app_test
