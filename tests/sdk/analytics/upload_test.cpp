// The upload to a collector: the address and table checked before anything is sent, batches as
// JSONEachRow rows with the event's values only in the body, the outbox moved by what the server
// took, and a server that fails, drops or drip-feeds costing a retry and a warning, nothing more.
#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedCollector.h"
#include "tests/support/UtcMoment.h"

#include "sdk/analytics/BackgroundUpload.h"
#include "sdk/analytics/CollectorTarget.h"
#include "sdk/analytics/EventUpload.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

namespace mr::sdk_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Answer = test::ScriptedCollector::Answer;
using namespace std::chrono_literals;

using mr::test::at;

// Splitting on newlines works because JSON escapes a newline inside a value; a raw one would cut a
// row in two and json::parse would throw. A final newline adds no empty row.
std::vector<json> rowsOf(const std::string& body) {
    std::vector<json> rows;
    std::istringstream in(body);
    std::string line;
    while (std::getline(in, line)) rows.push_back(json::parse(line));
    return rows;
}

TEST(CollectorTarget, TakesPlainAddressesAndIdentifiersOnly) {
    struct Case {
        const char* url;
        const char* table;
        bool ok;
    };
    // An address is refused for another scheme, a missing scheme or host, a query of its own
    // (insertTarget() adds the query), a user and password, or a space. A table may have one dot,
    // between database and name, but not two.
    const Case cases[] = {
        {"http://127.0.0.1:8123/", "morphrace_events", true},
        {"http://127.0.0.1:8123", "analytics.events", true},
        {"https://collector.example:8443/ch", "_t1", true},
        {"ftp://127.0.0.1/", "t", false},
        {"http://", "t", false},
        {"127.0.0.1:8123", "t", false},
        {"http://127.0.0.1:8123/?query=DROP", "t", false},
        {"http://user:pw@127.0.0.1/", "t", false},
        {"http://127.0.0.1/ x", "t", false},
        {"http://127.0.0.1/", "t; DROP TABLE t", false},
        {"http://127.0.0.1/", "1table", false},
        {"http://127.0.0.1/", "a.b.c", false},
        {"http://127.0.0.1/", "", false},
        {"http://127.0.0.1/", "t`", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto target = sdk::collectorTarget(c.url, c.table, error);
        EXPECT_EQ(target.has_value(), c.ok) << c.url << " " << c.table << ": " << error;
        EXPECT_EQ(error.empty(), c.ok) << c.url;
    }
    std::string error;
    EXPECT_EQ(sdk::collectorTarget("http://127.0.0.1:8123", "db.t", error)->insertTarget(),
              "/?query=INSERT%20INTO%20db.t%20FORMAT%20JSONEachRow");
}

class UploadTest : public ::testing::Test {
protected:
    // The stored events take numbers 1 to 7; the tests count on both the total and the last
    // number.
    void SetUp() override {
        store = std::make_unique<sdk::EventStore>(fs::path(dir.path()) / sdk::kAnalyticsFile);
        // A value that would end the INSERT, were it ever spliced into the SQL.
        ASSERT_TRUE(store->append(at(0.5), "x'); DROP TABLE morphrace_events; --", "p\"q", "line\nbreak", {"1.0", "Gameplay", 3}));
        for (int i = 2; i <= 7; ++i) ASSERT_TRUE(store->append(at(i), "e" + std::to_string(i), std::nullopt, std::nullopt, {"1.0", "Menu", 1}));
    }
    // Dereferences without a check, so it works only while the server's address and the default
    // table pass collectorTarget().
    sdk::CollectorTarget target(const test::ScriptedCollector& server) {
        std::string error;
        return *sdk::collectorTarget(server.url(), sdk::kDefaultCollectorTable, error);
    }
    // Declared before the store and so destroyed after it: the database is closed by the time the
    // directory object goes.
    test::TempDir dir;
    std::unique_ptr<sdk::EventStore> store;
};

TEST_F(UploadTest, SendsBoundedBatchesOfRowsAndRecordsWhatTheServerTook) {
    test::ScriptedCollector server;
    sdk::CollectorClient client(target(server));
    // Seven events in batches of at most 3 go out as 3, 3 and 1, which gives the three batches
    // expected below.
    const sdk::UploadProgress p = sdk::uploadPass(*store, client, 0, 3, 100, 5s);
    EXPECT_TRUE(p.complete) << p.problem;
    EXPECT_EQ(p.sent, 7);
    EXPECT_EQ(p.batches, 3);
    EXPECT_EQ(store->acknowledged(), 7);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    std::vector<json> rows;
    for (const auto& r : requests) {
        EXPECT_EQ(r.target, "/?query=INSERT%20INTO%20morphrace_events%20FORMAT%20JSONEachRow") << "only the table in the SQL";
        for (json& row : rowsOf(r.body)) rows.push_back(std::move(row));
    }
    ASSERT_EQ(rows.size(), 7u);
    // The time is split for the collector: at(0.5) becomes whole seconds in "time" and 500 in
    // "ms". Quotes and newline come back unchanged after JSON escaping.
    EXPECT_EQ(rows[0], (json{{"install_id", store->installId()}, {"n", 1}, {"time", "2025-01-01 00:00:00"}, {"ms", 500},
                             {"name", "x'); DROP TABLE morphrace_events; --"}, {"param", "p\"q"}, {"value", "line\nbreak"},
                             {"launch", 1}, {"app_version", "1.0"}, {"scene", "Gameplay"}, {"level", 3}}));
    EXPECT_EQ(rows[6]["n"], 7);
    EXPECT_EQ(rows[6]["param"], nullptr);

    // The arguments are those of the first pass, so what is already sent is known from the store's
    // outbox. With nothing left, no request is made and the count stays at 3.
    const sdk::UploadProgress again = sdk::uploadPass(*store, client, 0, 3, 100, 5s);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(again.sent, 0) << "what was acknowledged is not sent again";
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(UploadTest, AServerThatFailsCostsARetryAndLeavesTheEventsInTheOutbox) {
    struct Case {
        Answer answer;
        const char* problem;
    };
    // The one-second deadline given to uploadPass() below is the "1000 ms" of the drip case, so
    // the two must change together.
    for (const Case& c : {Case{Answer::Fail500, "HTTP 500: Code: 60"}, Case{Answer::Drop, "no answer"},
                          Case{Answer::Drip, "no whole answer within 1000 ms"}}) {
        // The server is new for each case but the store is shared: a case that acknowledged
        // something would leave the next with fewer than 7 events.
        test::ScriptedCollector server(c.answer);
        sdk::CollectorClient client(target(server));
        const sdk::UploadProgress failed = sdk::uploadPass(*store, client, 0, 3, 100, 1s);
        EXPECT_FALSE(failed.complete);
        EXPECT_NE(failed.problem.find(c.problem), std::string::npos) << failed.problem;
        EXPECT_EQ(failed.sent, 0);
        EXPECT_EQ(store->acknowledged(), 0) << c.problem;
        EXPECT_EQ(store->since(0, 100).size(), 7u);
    }
    test::ScriptedCollector server;
    sdk::CollectorClient client(target(server));
    EXPECT_EQ(sdk::uploadPass(*store, client, 0, 500, 100, 5s).sent, 7) << "the retry sends everything";
}

// The upload may call the sink from its own thread while the test reads the lines, so both take
// the mutex. sink() captures this, so the object must outlive the upload; the test declares it
// first.
struct Warnings {
    std::mutex mutex;
    std::vector<std::string> lines;
    sdk::BackgroundUpload::Warn sink() {
        return [this](const std::string& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        };
    }
    std::vector<std::string> taken() {
        std::lock_guard lock(mutex);
        return lines;
    }
};

TEST_F(UploadTest, TheBackgroundUploadSendsNewEventsAndStopsWithoutWaitingOnASlowServer) {
    {
        test::ScriptedCollector server;
        Warnings warnings;
        sdk::BackgroundUploadOptions options;
        options.batch = 4;
        options.idle = 20ms;
        sdk::BackgroundUpload upload(*store, target(server), options, warnings.sink());
        // Polls for up to 500 times 10 ms, about 5 s, until number 7 is through. Running out of
        // tries just goes on; the cursor check below decides.
        for (int i = 0; i < 500 && upload.stats().cursor < 7; ++i) std::this_thread::sleep_for(10ms);
        // Stored after the first seven went out, so a later look at the store has to find it, as
        // number 8.
        ASSERT_TRUE(store->append(at(9), "later", std::nullopt, std::nullopt));
        for (int i = 0; i < 500 && upload.stats().cursor < 8; ++i) std::this_thread::sleep_for(10ms);
        EXPECT_EQ(upload.stats().cursor, 8) << "an event stored while the upload runs goes out too";
        for (const auto& r : server.requests()) EXPECT_LE(rowsOf(r.body).size(), 4u) << "a bounded batch";
        EXPECT_TRUE(warnings.taken().empty());
    }
    // Number 9 stays in the outbox for both servers below: neither takes it, so the
    // acknowledgement remains 8.
    ASSERT_TRUE(store->append(at(10), "after", std::nullopt, std::nullopt));
    for (Answer answer : {Answer::Drip, Answer::Fail500}) {
        test::ScriptedCollector server(answer);
        Warnings warnings;
        sdk::BackgroundUploadOptions options;
        options.deadline = 30s;  // longer than the test: only stopping can end a drip-fed request
        options.firstRetry = 20ms;
        auto upload = std::make_unique<sdk::BackgroundUpload>(*store, target(server), options, warnings.sink());
        // Waits until a request has reached the server, so that in the drip case the stop falls in
        // the middle of an answer.
        for (int i = 0; i < 500 && server.requests().empty(); ++i) std::this_thread::sleep_for(10ms);
        // The drip case has no warning to wait for: with a 30 s deadline its request is still
        // open.
        if (answer == Answer::Fail500) {
            for (int i = 0; i < 500 && warnings.taken().empty(); ++i) std::this_thread::sleep_for(10ms);
            ASSERT_FALSE(warnings.taken().empty());
            const std::string line = warnings.taken().front();
            EXPECT_NE(line.find("failed (HTTP 500"), std::string::npos) << line;
            EXPECT_NE(line.find("the events stay stored"), std::string::npos) << line;
        }
        const auto before = std::chrono::steady_clock::now();
        upload.reset();
        // 10 s is far above a prompt stop and far below the 30 s deadline, so waiting out the
        // drip-fed request would fail the check.
        EXPECT_LT(std::chrono::steady_clock::now() - before, 10s) << "stopping does not wait for the server";
        EXPECT_EQ(store->acknowledged(), 8) << "the event the server never took stays in the outbox";
    }
}

}  // namespace
}  // namespace mr::sdk_test
