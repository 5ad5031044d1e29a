// The analytics store: the context kept with each event, the install and launch it counts, files
// written before the context existed, the outbox's acknowledgement, and a file that cannot be
// written at launch (a full disk) but can later.
#include "tests/sdk/SandboxRig.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/UtcMoment.h"

#include "sdk/analytics/EventStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <cctype>

namespace mr::sdk_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using mr::test::at;

// xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx in lower-case hex.
bool isVersion4Uuid(const std::string& id) {
    // The length is tested first because evaluation stops at the first true part; id[14] and
    // id[19] could lie outside a shorter string. Index 14 holds the version digit and index 19 the
    // variant digit.
    if (id.size() != 36 || id[14] != '4' || std::string("89ab").find(id[19]) == std::string::npos) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Upper-case hex fails here. The cast is needed because std::isdigit is undefined for a
        // negative char.
        if (dash ? id[i] != '-' : !(std::isdigit(static_cast<unsigned char>(id[i])) || (id[i] >= 'a' && id[i] <= 'f'))) return false;
    }
    return true;
}

TEST(EventStore, KeepsTheContextAndCountsLaunchesOfOneInstall) {
    test::TempDir dir;
    const fs::path file = fs::path(dir.path()) / sdk::kAnalyticsFile;
    std::string firstId;
    {
        sdk::EventStore store(file);
        EXPECT_EQ(store.launch(), 1);
        firstId = store.installId();
        EXPECT_TRUE(isVersion4Uuid(firstId)) << firstId;
        // at(1.25) is 1.25 s after the start of 2025 in UTC, which the stored time must keep to
        // the millisecond: 00:00:01.250Z.
        ASSERT_TRUE(store.append(at(1.25), "InterestitialShown", std::nullopt, std::nullopt, {"1.2.3", "Gameplay", 4}));
    }
    sdk::EventStore store(file);
    EXPECT_EQ(store.launch(), 2);
    EXPECT_EQ(store.installId(), firstId) << "made once, then read back";
    ASSERT_TRUE(store.append(at(2), "UserRatedInGame", "stars", "5", {"1.2.3", "Menu", 5}));
    const auto events = store.since(0, 10);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(toIso8601(events[0].time), "2025-01-01T00:00:01.250Z");
    EXPECT_EQ(events[0].installId, firstId);
    EXPECT_EQ(events[0].launch, 1);
    EXPECT_EQ(events[0].context.appVersion, "1.2.3");
    EXPECT_EQ(events[0].context.scene, "Gameplay");
    EXPECT_EQ(events[0].context.level, 4);
    EXPECT_EQ(events[1].launch, 2);
    EXPECT_EQ(events[1].param, "stars");

    test::TempDir other;
    EXPECT_NE(sdk::EventStore(fs::path(other.path()) / sdk::kAnalyticsFile).installId(), firstId) << "another install";

    std::string why;
    auto reader = sdk::EventStore::openForReading(file, why);
    ASSERT_TRUE(reader) << why;
    // The writing store is still open, so the reader shares the file with it. A reader that
    // counted itself would report 3.
    EXPECT_EQ(reader->launch(), 2) << "reading counts no launch";
    EXPECT_EQ(reader->since(0, 10).size(), 2u);
    EXPECT_FALSE(reader->append(at(3), "x", std::nullopt, std::nullopt));
}

TEST(EventStore, AFileFromBeforeTheContextIsBroughtUpToDateAndKeepsItsEvents) {
    test::TempDir dir;
    const fs::path file = fs::path(dir.path()) / sdk::kAnalyticsFile;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The old layout is written straight through SQLite: a table with no column for install,
    // launch or context. AUTOINCREMENT gives the two rows numbers 1 and 2, so the event appended
    // later must be 3.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE events (n INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, name TEXT NOT NULL, "
                           "param TEXT, value TEXT);"
                           "INSERT INTO events (time, name) VALUES ('2025-01-01T00:00:00.000Z', 'old1'), "
                           "('2025-01-01T00:00:01.000Z', 'old2');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    std::string why;
    // The reading open has to come before the writing one, which brings the file up to date.
    // Swapped, this would read a new layout and prove nothing about old files.
    auto before = sdk::EventStore::openForReading(file, why);
    ASSERT_TRUE(before) << why;
    ASSERT_EQ(before->since(0, 10).size(), 2u) << "an old file reads without being changed";
    EXPECT_EQ(before->since(0, 10)[1].launch, 0);
    before.reset();

    sdk::EventStore store(file);
    ASSERT_TRUE(store.append(at(5), "new", std::nullopt, std::nullopt, {"1.0", "Menu", 1}));
    const auto events = store.since(0, 10);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "old1");
    EXPECT_EQ(events[0].installId, store.installId()) << "old events belong to this install";
    EXPECT_EQ(events[0].launch, 0) << "launched before launches were counted";
    EXPECT_EQ(events[2].n, 3);
    // Counted launches start at 1, which leaves 0 to mark rows from before the count.
    EXPECT_EQ(events[2].launch, 1);
}

TEST(EventStore, TheOutboxKeepsTheHighestAcknowledgementAcrossOpens) {
    test::TempDir dir;
    const fs::path file = fs::path(dir.path()) / sdk::kAnalyticsFile;
    {
        sdk::EventStore store(file);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(store.append(at(i), "e", std::nullopt, std::nullopt));
        EXPECT_EQ(store.acknowledged(), 0);
        EXPECT_TRUE(store.acknowledge(3));
        EXPECT_TRUE(store.acknowledge(2)) << "an older acknowledgement is no error";
        EXPECT_EQ(store.acknowledged(), 3) << "and changes nothing";
    }
    std::string why;
    auto reader = sdk::EventStore::openForReading(file, why);
    ASSERT_TRUE(reader) << why;
    EXPECT_EQ(reader->acknowledged(), 3);
    // Unlike append(), which a reading store refuses, acknowledge() writes through it.
    EXPECT_TRUE(reader->acknowledge(5)) << "the uploader records through a reading store";
    // A fresh store reads the value back from the file, not from the memory of the reader that set
    // it.
    EXPECT_EQ(sdk::EventStore(file).acknowledged(), 5);
    EXPECT_EQ(sdk::EventStore(file).since(0, 10).size(), 5u) << "nothing is deleted";

    // Braces, because with parentheses the line would declare a function instead of a store.
    sdk::EventStore memory{fs::path()};
    // Number 7 is accepted though this store holds no events: the acknowledgement is not capped at
    // the last event.
    EXPECT_TRUE(memory.acknowledge(7));
    EXPECT_EQ(memory.acknowledged(), 7) << "a store without a file keeps its outbox in memory";
}

// What keeps the file from taking writes at launch, and how the space comes back.
struct LaunchFault {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must differ between the entries.
    const char* name;
    bool eventsBefore;  // the file already holds events from an earlier launch
    void (*block)(const fs::path& file);
    void (*unblock)(const fs::path& file);
};

const LaunchFault kLaunchFaults[] = {
    {"FileCannotBeMade", false, [](const fs::path& file) { fs::create_directory(file); },
     [](const fs::path& file) { fs::remove_all(file); }},
    // A write-ahead log that cannot be made beside the file: no write can succeed, reading can.
    {"LogCannotBeWritten", true, [](const fs::path& file) { fs::create_directory(file.string() + "-wal"); },
     [](const fs::path& file) { fs::remove_all(file.string() + "-wal"); }},
};

class EventStoreAtLaunch : public ::testing::TestWithParam<LaunchFault> {};

TEST_P(EventStoreAtLaunch, EventsWaitInMemoryAndReachTheFileUnderTheirNumbersOnceWritesSucceed) {
    const LaunchFault& fault = GetParam();
    test::TempDir root;
    const fs::path file = fs::path(root.path()) / "data" / sdk::kAnalyticsFile;
    // Made in advance because block() may call create_directory on the file's own path, and that
    // call makes one level only.
    fs::create_directories(file.parent_path());
    // Number of the last event already in the file, 0 or 2, and so also the index of the first
    // waiting event in a list read from the start.
    std::int64_t before = 0;
    if (fault.eventsBefore) {
        // The scope ends this rig, and its engine with it, before the fault is set. SQLite removes
        // its log file on the last close, which frees the name for a directory.
        SandboxRig first(json::object(), file.parent_path().string());
        first.platform->analytics().logEvent("earlier1");
        first.platform->analytics().logEvent("earlier2");
        before = 2;
    }
    // The fault has to stand before the second rig exists, or the launch would find a writable
    // file.
    fault.block(file);
    SandboxRig rig(json::object(), file.parent_path().string());
    sdk::Analytics& analytics = rig.platform->analytics();
    analytics.logEvent("while_full_1");
    analytics.logEvent("while_full_2");
    EXPECT_TRUE(rig.engine->log().contains("events wait in memory")) << "said once, not lost silently";
    std::int64_t next = 0;
    auto seen = rig.sandbox().analyticsSince(before, &next);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].n, before + 1) << "numbered on from the file's events, so no number names two events";

    fault.unblock(file);
    // Logging this event is what brings the waiting ones into the file. They go in ahead of it, so
    // it becomes number 5 with earlier events and 3 without.
    analytics.logEvent("after_space_came_back");
    EXPECT_TRUE(rig.engine->log().contains("takes writes again; 2 events kept in memory are stored"));
    const auto all = rig.sandbox().analyticsSince(0, &next);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(before + 3));

    std::string why;
    auto reader = sdk::EventStore::openForReading(file, why);
    ASSERT_TRUE(reader) << why;
    const auto stored = reader->since(0, 100);
    ASSERT_EQ(stored.size(), all.size()) << "every event reached the file";
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].n, static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(stored[i].name, all[i].name) << "the number the driver saw names the same event in the file";
    }
    EXPECT_EQ(stored.back().name, "after_space_came_back");
    EXPECT_EQ(stored[before].installId, stored.back().installId) << "the waiting events get this install's context";
    // The first rig, where there was one, counted launch 1, so this one is 2. The launch is
    // counted although the file took no writes when it happened.
    EXPECT_EQ(stored[before].launch, fault.eventsBefore ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, EventStoreAtLaunch, ::testing::ValuesIn(kLaunchFaults),
                         [](const ::testing::TestParamInfo<LaunchFault>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mr::sdk_test
