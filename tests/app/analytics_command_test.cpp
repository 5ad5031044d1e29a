// `morphrace analytics` over what a store holds: formats people and scripts can rely on for any
// name (no cut or forged rows), every event however many, filters and counts, following a store
// while a game writes it, a folder that cannot be written, and `analytics upload`.
#include "tests/app/DriveProcess.h"
#include "tests/app/ReachableByNobody.h"
#include "tests/support/ScriptedCollector.h"
#include "tests/support/UtcMoment.h"

#include "sdk/analytics/EventStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace mr::app_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::string_literals;

using mr::test::at;

// Runs the analytics command as a child process against stores written here through EventStore,
// and checks its output, exit status and effect on the store. A test usually fills a store in an
// inner scope, so that it is closed before the child opens the same file in the temporary data
// folder, then parses what the child printed. Events are numbered from 1 in the order stored, and
// listings, filters and upload acknowledgements all refer to those numbers. The upload test puts a
// scripted collector at the receiving end.
fs::path storeIn(const TempDir& dir) { return fs::path(dir.path()) / sdk::kAnalyticsFile; }

// Splits at newlines. A final newline adds no empty entry, but a raw newline inside a name would
// add one, which is what the line counts in these tests catch.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Names a script must get back exactly; the second would forge a row of its own in a plain
// listing, the last is cut at the NUL by a C string.
const std::vector<std::string> kAwkwardNames = {
    "comma, inside", "forged\n99  2025-01-01T00:00:00.000Z  FakeEvent", "tab\there", "say \"hi\"", "two  spaces",
    "back\\slash", "carriage\rreturn", "-", "nul\0after"s,
};

// Starts each test with one launch holding the awkward names in order, so the name at index i is
// event i + 1. Odd indexes also carry a parameter and a value, with a comma and a newline in them,
// and even ones carry neither.
class AnalyticsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::EventStore store(storeIn(data));
        for (std::size_t i = 0; i < kAwkwardNames.size(); ++i) {
            ASSERT_TRUE(store.append(at(static_cast<double>(i)), kAwkwardNames[i], i % 2 ? std::optional<std::string>("p,1") : std::nullopt,
                                     i % 2 ? std::optional<std::string>("v\n2") : std::nullopt, {"1.0", "Gameplay", 2}));
        }
    }
    // Puts the subcommand and the data folder in front, so a test passes just the options it is
    // about.
    ProcessResult list(std::vector<std::string> args) {
        args.insert(args.begin(), {"analytics", "--data-dir", data.path()});
        return runMorphrace(args, "");
    }
    TempDir data;
};

TEST_F(AnalyticsCommand, CsvRoundTripsThroughPythonsCsvModule) {
    const ProcessResult csv = list({"--format", "csv"});
    ASSERT_TRUE(csv.exitedZero()) << csv.err;
    TempDir work;
    const std::string file = work.path() + "/events.csv";
    // Written as binary so the bytes stay as the command printed them. The temporary stream closes
    // at the end of the statement, so the file is complete before Python reads it.
    std::ofstream(file, std::ios::binary) << csv.out;
    const std::string script = work.path() + "/read.py";
    // The script opens the file with newline='' because Python would otherwise turn the lone
    // carriage return in one name into a newline before the csv module sees it.
    std::ofstream(script) << "import csv, json, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                             "    rows = list(csv.DictReader(f))\n"
                             "print(json.dumps(rows))\n";
    const ProcessResult read = test::runProgram("/usr/bin/python3", {script, file}, "");
    ASSERT_TRUE(read.exitedZero()) << read.err;
    const json rows = json::parse(read.out);
    ASSERT_EQ(rows.size(), kAwkwardNames.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["name"], kAwkwardNames[i]) << i;
        EXPECT_EQ(rows[i]["n"], std::to_string(i + 1));
        // CSV has no mark for an absent value, so events stored without a parameter read back with
        // an empty one.
        EXPECT_EQ(rows[i]["param"], i % 2 ? "p,1" : "");
        EXPECT_EQ(rows[i]["value"], i % 2 ? "v\n2" : "");
        EXPECT_EQ(rows[i]["scene"], "Gameplay");
        EXPECT_EQ(rows[i]["level"], "2");
        EXPECT_EQ(rows[i]["launch"], "1");
        EXPECT_EQ(rows[i]["app_version"], "1.0");
        EXPECT_EQ(rows[i]["install_id"].get<std::string>().size(), 36u);
    }
}

TEST_F(AnalyticsCommand, TableHasAHeaderAndOneLineOfWhitespaceFreeCellsPerEvent) {
    const ProcessResult table = list({});
    ASSERT_TRUE(table.exitedZero()) << table.err;
    const auto lines = linesOf(table.out);
    ASSERT_EQ(lines.size(), kAwkwardNames.size() + 1) << table.out;
    EXPECT_EQ(lines[0].rfind("n ", 0), 0u);
    EXPECT_NE(lines[0].find("name"), std::string::npos);
    // Spaces become \s, control characters get their escapes and a backslash is doubled, so a cell
    // can be turned back into its name. A name that is just "-" is written \- because a bare "-"
    // stands for nothing stored, as in the last cell of even rows.
    const std::vector<std::string> shown = {"comma,\\sinside", "forged\\n99\\s\\s2025-01-01T00:00:00.000Z\\s\\sFakeEvent", "tab\\there",
                                            "say\\s\"hi\"", "two\\s\\sspaces", "back\\\\slash", "carriage\\rreturn", "\\-",
                                            "nul\\0after"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        std::istringstream cells(lines[i + 1]);
        std::vector<std::string> row;
        for (std::string cell; cells >> cell;) row.push_back(cell);
        // The row is split at whitespace, so a blank or tab let through from a name would give
        // more than nine cells.
        ASSERT_EQ(row.size(), 9u) << lines[i + 1];
        EXPECT_EQ(row[0], std::to_string(i + 1));
        EXPECT_EQ(row[7], shown[i]);
        EXPECT_EQ(row[8], i % 2 ? "p,1=v\\n2" : "-");
    }
}

TEST_F(AnalyticsCommand, JsonAndJsonLinesCarryNamesWhole) {
    const ProcessResult jsonl = list({"--format", "jsonl"});
    ASSERT_TRUE(jsonl.exitedZero()) << jsonl.err;
    const auto lines = linesOf(jsonl.out);
    ASSERT_EQ(lines.size(), kAwkwardNames.size());
    const ProcessResult whole = list({"--json"});
    ASSERT_TRUE(whole.exitedZero()) << whole.err;
    const json listed = json::parse(whole.out);
    // The number of the last event listed, 9 here.
    EXPECT_EQ(listed["next"], kAwkwardNames.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json e = json::parse(lines[i]);
        EXPECT_EQ(e["name"], kAwkwardNames[i]);
        EXPECT_EQ(e, listed["events"][i]);
        EXPECT_EQ(e["scene"], "Gameplay");
    }
}

TEST_F(AnalyticsCommand, FiltersAndCountsPerNameAndLaunch) {
    {
        // Opening the same file again begins launch 2, and its one event becomes number 10.
        sdk::EventStore second(storeIn(data));  // a second launch
        ASSERT_TRUE(second.append(at(100), "tab\there", std::nullopt, std::nullopt));
    }
    // The filter takes the real name with its tab, not the escaped form the table prints. It finds
    // events 3 and 10.
    const json named = json::parse(list({"--json", "--name", "tab\there"}).out);
    ASSERT_EQ(named["events"].size(), 2u);
    EXPECT_EQ(named["events"][1]["launch"], 2);
    // The number given is itself left out: since 8 leaves events 9 and 10.
    EXPECT_EQ(json::parse(list({"--json", "--since", "8"}).out)["events"].size(), 2u);

    const ProcessResult summary = list({"--summary", "--format", "json"});
    ASSERT_TRUE(summary.exitedZero()) << summary.err;
    const json counts = json::parse(summary.out);
    EXPECT_EQ(counts["events"], kAwkwardNames.size() + 1);
    bool tabCounted = false;
    // Looks through the whole list, so the test does not depend on the order in which names are
    // counted.
    for (const json& n : counts["names"]) tabCounted = tabCounted || (n["name"] == "tab\there" && n["events"] == 2);
    EXPECT_TRUE(tabCounted) << counts.dump();
    ASSERT_EQ(counts["launches"].size(), 2u);
    EXPECT_EQ(counts["launches"][0]["events"], kAwkwardNames.size());
    EXPECT_EQ(counts["launches"][1]["first"], kAwkwardNames.size() + 1);
    const ProcessResult table = list({"--summary"});
    EXPECT_NE(table.out.find("       2  tab\\there"), std::string::npos) << table.out;
}

// Covers an unknown format and options that contradict each other. Status 2 is kept for wrong
// usage; an upload that fails at run time exits with 1.
TEST_F(AnalyticsCommand, UsageErrorsExitWithTwo) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--format", "xml"}, {"--follow", "--json"},
                                                 {"--follow", "--summary"}, {"--json", "--format", "csv"}}) {
        const ProcessResult r = list(args);
        EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
        EXPECT_NE(r.err.find("morphrace analytics: "), std::string::npos) << r.err;
    }
}

TEST(AnalyticsListing, StreamsEveryEventPastAHundredThousand) {
    TempDir data;
    // Fifty more than a hundred thousand, so a listing that stopped at that round number would
    // lose the tail. Asking since 100000 below leaves just those fifty, and next must still be the
    // last number.
    constexpr int kEvents = 100'050;
    {
        sdk::EventStore store(storeIn(data));
        for (int i = 0; i < kEvents; ++i) ASSERT_TRUE(store.append(at(i), "e", std::nullopt, std::nullopt));
    }
    const ProcessResult r = runMorphrace({"analytics", "--data-dir", data.path(), "--format", "jsonl"}, "");
    ASSERT_TRUE(r.exitedZero()) << r.err;
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kEvents));
    EXPECT_EQ(json::parse(lines.back())["n"], kEvents);
    EXPECT_EQ(json::parse(runMorphrace({"analytics", "--data-dir", data.path(), "--json", "--since", "100000"}, "").out)["next"], kEvents);
}

TEST(AnalyticsListing, FollowWritesEventsAsAGameStoresThem) {
    TempDir data;
    ProcessResult followed;
    // The call blocks until the child ends, so it runs on its own thread while this one plays the
    // game. The result is written there and must not be read before the join.
    std::thread reader([&] {
        followed = runMorphrace({"analytics", "--data-dir", data.path(), "--follow", "--follow-seconds", "3", "--format", "jsonl"}, "");
    });
    // Gives the listing time to start before the store exists. The two waits take about 1.2 of its
    // 3 seconds, which leaves the rest for the second event to be noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    {
        sdk::EventStore game(storeIn(data));  // the file did not exist when the listing started
        ASSERT_TRUE(game.append(at(1), "first_after_start", std::nullopt, std::nullopt));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        ASSERT_TRUE(game.append(at(2), "second_after_start", std::nullopt, std::nullopt));
    }
    reader.join();
    ASSERT_TRUE(followed.exitedZero()) << followed.err;
    const auto lines = linesOf(followed.out);
    ASSERT_EQ(lines.size(), 2u) << followed.out;
    EXPECT_EQ(json::parse(lines[0])["name"], "first_after_start");
    EXPECT_EQ(json::parse(lines[1])["name"], "second_after_start");
}

TEST(AnalyticsListing, AFolderThatCannotBeWrittenStillShowsTheStoredEvents) {
    // Root gets by because the child then runs as another user. Any other user who can write to
    // the root folder is not held back by permissions, so the test would prove nothing.
    if (geteuid() != 0 && access("/", W_OK) == 0) GTEST_SKIP() << "needs a folder this user cannot write";
    TempDir data;
    {
        sdk::EventStore store(storeIn(data));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.append(at(i), "stored" + std::to_string(i), std::nullopt, std::nullopt));
    }
    // Comes after the store is filled and closed, since it may take away this user's own right to
    // write there.
    const test::ChildConditions otherUser = unableToWrite(data.path());
    // Must live until both children have run: the executable and fixtures may be in the temporary
    // copy it owns.
    const ReachableByNobody reachable;

    const ProcessResult listed = test::runProgram(reachable.exe(), {"analytics", "--data-dir", data.path(), "--json"}, "", otherUser);
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(json::parse(listed.out)["events"].size(), 3u);

    // Asks for the same events through the driver, which also has to open the folder without
    // writing. One command line goes in, so one reply is expected.
    const ProcessResult drive = test::runProgram(reachable.exe(), {"drive", "--data-dir", data.path(), "--assets", reachable.fixtures()},
                                                 R"({"cmd":"analytics"})" "\n", otherUser);
    const auto replies = drive.replies();
    ASSERT_EQ(replies.size(), 1u) << drive.err;
    ASSERT_EQ(replies[0]["result"]["events"].size(), 3u) << replies[0];
    EXPECT_EQ(replies[0]["result"]["events"][2]["name"], "stored2");
    // Gives back the write bit that unableToWrite removes for an ordinary user; without it the
    // files inside the folder could not be deleted.
    fs::permissions(data.path(), fs::perms::owner_write, fs::perm_options::add);
}

TEST(AnalyticsUpload, SendsWhatIsNotAcknowledgedAndLeavesTheRestForTheNextRun) {
    TempDir data;
    {
        sdk::EventStore store(storeIn(data));
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(store.append(at(i), "e", std::nullopt, std::nullopt));
    }
    // Ends with --to so that each run just appends its collector's address. Five events in batches
    // of 2 make three requests, holding 2, 2 and 1.
    const std::vector<std::string> upload = {"analytics", "upload", "--data-dir", data.path(), "--batch", "2", "--attempts", "2", "--to"};
    {
        test::ScriptedCollector failing(test::ScriptedCollector::Answer::Fail500);
        std::vector<std::string> args = upload;
        args.push_back(failing.url());
        const ProcessResult r = runMorphrace(args, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("HTTP 500"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("5 events stay stored for the next upload"), std::string::npos) << r.err;
        // Both attempts go to the first batch; when they are used up the run stops and does not
        // try the later ones.
        EXPECT_EQ(failing.requests().size(), 2u) << "tried again once";
    }
    test::ScriptedCollector collector;
    std::vector<std::string> args = upload;
    args.push_back(collector.url());
    const ProcessResult sent = runMorphrace(args, "");
    ASSERT_EQ(sent.status, 0) << sent.err;
    EXPECT_NE(sent.out.find("uploaded 5 events in 3 batches"), std::string::npos) << sent.out;
    // A fresh process finds nothing left to send, so the acknowledged position is kept with the
    // store. The collector's count staying at 3 shows that an empty upload sends no request.
    const ProcessResult again =
        runMorphrace({"analytics", "--data-dir", data.path(), "upload", "--to", collector.url()}, "");  // the folder given before
    EXPECT_NE(again.out.find("uploaded 0 events"), std::string::npos) << again.out << again.err;
    EXPECT_NE(again.out.find("acknowledged up to event 5"), std::string::npos) << again.out;
    EXPECT_EQ(collector.requests().size(), 3u);

    for (const auto& [option, value, message] :
         {std::tuple<std::string, std::string, std::string>{"--table", "t;DROP", "--table: expected a table name"},
          {"--to", "127.0.0.1:8123", "--to: expected a ClickHouse HTTP address"}}) {
        std::vector<std::string> bad = {"analytics", "upload", "--data-dir", data.path(), option, value};
        // The table case still needs a good address, so that the table name is the one thing wrong
        // with the command.
        if (option != "--to") bad.insert(bad.end(), {"--to", collector.url()});
        const ProcessResult r = runMorphrace(bad, "");
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    // The game checks its upload address in the same way before it starts, and a scheme other than
    // HTTP ends it with the usage status.
    const ProcessResult play = runMorphrace({"play", "--headless", "--analytics-upload", "ftp://x/"}, "");
    EXPECT_EQ(play.status, 2);
    EXPECT_NE(play.err.find("morphrace play: --analytics-upload: expected a ClickHouse HTTP address"), std::string::npos) << play.err;
}

}  // namespace
}  // namespace mr::app_test
