// Behaviour every preference store shares, run against the in-memory and the SQLite store.
#include "tests/engine/prefs/prefs_support.h"

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <ostream>

namespace mr::test {
namespace {

using namespace std::string_literals;

// Runs one set of behavioural checks against both stores, so a difference between them shows up as
// a failure under one name only. A Backend pairs a label with a factory; before a test the fixture
// calls that factory with a new scratch directory and log, the test body then works through the
// Preferences interface, and teardown scans the log for unexpected messages. The label also ends
// up in the test names and switches on the log checks that apply to SQLite alone.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<Preferences>(const std::filesystem::path&, Log&)> make;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Backend& c, std::ostream* os) { *os << c.name; }

class PreferencesContract : public ::testing::TestWithParam<Backend> {
protected:
    // The fatal assertion makes gtest skip the test body when the factory returned null, so the
    // tests can use prefs unchecked.
    void SetUp() override {
        prefs = GetParam().make(dir.path(), log);
        ASSERT_NE(prefs, nullptr);
    }
    // None of these paths is a failure, so no store may report one; reading a key of the other
    // kind as an integer is worth a warning (a stored value the game cannot use).
    void TearDown() override {
        for (const auto& line : log.since(0)) {
            // Both conditions are needed: with the flag set, a "Preferences:" line about anything
            // else still fails the test.
            if (kindWarningsExpected && line.text.find("not an integer") != std::string::npos) continue;
            EXPECT_EQ(line.text.find("Preferences:"), std::string::npos) << line.text;
        }
    }
    // Read only in TearDown, so a test may set it at any point in its body.
    bool kindWarningsExpected = false;

    // Members are destroyed in reverse order: the store goes first, then the log it was given,
    // then the directory holding its file.
    ScratchDir dir;
    Log log{false};
    std::unique_ptr<Preferences> prefs;
};

TEST_P(PreferencesContract, IntegersRoundTripIncludingLimits) {
    const int values[] = {0, 1, -1, 42, INT_MAX, INT_MIN};
    for (int value : values) {
        prefs->SetInt("n", value);
        // 7 is none of the written values, so a read that fell back to the default would be
        // noticed.
        EXPECT_EQ(prefs->GetInt("n", 7), value);
    }
}

TEST_P(PreferencesContract, TextsRoundTripByteForByte) {
    // The s suffix keeps the text behind the NUL: that value has 10 bytes, while a plain literal
    // converted to std::string would stop after "nul".
    const std::string values[] = {"", "Coins", "ünïcødé ✓ 鍵", "nul\0inside"s, "'; DROP TABLE prefs; --",
                                  std::string(100000, 'x')};
    for (const std::string& value : values) {
        prefs->SetString("s", value);
        EXPECT_EQ(prefs->GetString("s", "default"), value);
    }
}

TEST_P(PreferencesContract, MissingKeysGiveTheCallersDefault) {
    EXPECT_EQ(prefs->GetInt("missing"), 0);
    EXPECT_EQ(prefs->GetInt("missing", 1), 1);
    EXPECT_EQ(prefs->GetInt("missing", -5), -5);
    EXPECT_EQ(prefs->GetString("missing"), "");
    EXPECT_EQ(prefs->GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(prefs->HasKey("missing"));
    // Comes after the reads, so it also shows that asking for a default does not store it.
    EXPECT_TRUE(prefs->Keys().empty());
}

TEST_P(PreferencesContract, ReadingTheOtherKindGivesTheDefaultAndWritingReplacesTheKind) {
    kindWarningsExpected = true;
    // The text looks like a number on purpose: GetInt must still give 7, not a converted 12.
    prefs->SetString("level", "12");
    prefs->SetInt("coins", 5);
    EXPECT_EQ(prefs->GetInt("level", 7), 7);
    EXPECT_EQ(prefs->GetString("coins", "none"), "none");
    EXPECT_TRUE(prefs->HasKey("level"));
    EXPECT_TRUE(prefs->HasKey("coins"));

    prefs->SetInt("level", 3);
    EXPECT_EQ(prefs->GetInt("level", 7), 3);
    EXPECT_EQ(prefs->GetString("level", "none"), "none");
    // An empty text counts as a stored value, so the read below gives "" and not "none".
    prefs->SetString("coins", "");
    EXPECT_EQ(prefs->GetString("coins", "none"), "");
    EXPECT_EQ(prefs->GetInt("coins", 9), 9);
    if (std::string_view(GetParam().name) == "Sqlite") {
        EXPECT_TRUE(log.contains("\"coins\" in ")) << "a stored text read as an integer is named in the log";
        EXPECT_TRUE(log.contains("holds text, not an integer; read as 9"));
    }
}

TEST_P(PreferencesContract, ATransactionKeepsAllItsChangesOrNone) {
    prefs->SetInt("Coins", 350);
    // The callback's result decides: true keeps the changes, false drops them. Here 350 - 100
    // leaves 250, and && passes a failed write on as false.
    const bool kept = prefs->Transaction([&] {
        const int balance = prefs->GetInt("Coins", 0);
        return prefs->SetInt("Coins", balance - 100) && prefs->SetInt("unlockCharcter2", 1);
    });
    EXPECT_TRUE(kept);
    EXPECT_EQ(prefs->GetInt("Coins"), 250);
    EXPECT_EQ(prefs->GetInt("unlockCharcter2"), 1);

    const bool dropped = prefs->Transaction([&] {
        // An overwrite, an insert and a delete, so that undoing is checked for each kind of
        // change.
        prefs->SetInt("Coins", 0);
        prefs->SetInt("unlockCharcter3", 1);
        prefs->DeleteKey("unlockCharcter2");
        return false;
    });
    EXPECT_FALSE(dropped);
    EXPECT_EQ(prefs->GetInt("Coins"), 250) << "a change that gave up keeps nothing";
    EXPECT_FALSE(prefs->HasKey("unlockCharcter3"));
    EXPECT_EQ(prefs->GetInt("unlockCharcter2"), 1);
    EXPECT_EQ(prefs->saveProblem(), "");
}

TEST_P(PreferencesContract, AwkwardKeysStayDistinctSortedAndDeletable) {
    std::vector<std::string> keys = awkwardKeys();
    // The offset keeps every value away from 0, which GetInt returns for a missing key; the first
    // key holds 100.
    for (std::size_t i = 0; i < keys.size(); ++i) prefs->SetInt(keys[i], static_cast<int>(i) + 100);

    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_TRUE(prefs->HasKey(keys[i]));
        EXPECT_EQ(prefs->GetInt(keys[i]), static_cast<int>(i) + 100);
    }
    std::vector<std::string> sorted = keys;
    // std::string compares bytes as unsigned, so "A" sorts before "a", "a" before "a\0b", and
    // non-ASCII keys come last. Keys() must return this same order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(prefs->Keys(), sorted);

    // "a" and "a\0b" differ only after a NUL: deleting one must leave the other.
    prefs->DeleteKey("a");
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_TRUE(prefs->HasKey("a\0b"s));
    // Deleting an unknown key must change nothing: of 16 keys, 15 remain after "a" went.
    prefs->DeleteKey("never there");
    EXPECT_EQ(prefs->Keys().size(), keys.size() - 1);

    prefs->DeleteAll();
    EXPECT_TRUE(prefs->Keys().empty());
    EXPECT_FALSE(prefs->HasKey("plain"));
    EXPECT_EQ(prefs->GetInt("plain", -1), -1);

    // The store keeps working after a key that looks like SQL.
    prefs->SetString("x'); DROP TABLE prefs; --", "still here");
    prefs->Save();
    EXPECT_EQ(prefs->GetString("x'); DROP TABLE prefs; --"), "still here");
}

// The last argument turns the label into the test name's suffix, which must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesContract,
    ::testing::Values(
        Backend{"Memory", [](const std::filesystem::path&, Log&) -> std::unique_ptr<Preferences> {
                    return std::make_unique<MemoryPreferences>();
                }},
        Backend{"Sqlite", [](const std::filesystem::path& dir, Log& log) -> std::unique_ptr<Preferences> {
                    return SqlitePreferences::open(dir, log);
                }}),
    [](const ::testing::TestParamInfo<Backend>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mr::test
