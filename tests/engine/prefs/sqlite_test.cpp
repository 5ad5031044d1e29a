// The SQLite store on disk: persistence, damaged files, a second instance holding the file,
// and a data directory that cannot be used.
#include "tests/engine/prefs/prefs_support.h"

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/MoveAside.h"
#include "engine/prefs/OpenPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <ostream>

namespace mr::test {
namespace {

using namespace std::chrono_literals;

// Exercises the SQLite store on real files in scratch directories. Tests open it directly through
// SqlitePreferences::open or through openPreferences, which can fall back to memory, and then
// judge it by its values, its log lines and the files left in the directory. RawDb is a plain
// SQLite connection that prepares files beforehand or holds locks while the store runs, and
// movedAside finds what the store renamed. Closing order matters throughout: a preparing
// connection has to be closed before the file's bytes are read, and a store before its values are
// checked by reopening.
constexpr auto kShortWait = 100ms;

// A second, independent connection, standing in for another running instance or a tool.
class RawDb {
public:
    // sqlite3_open creates the file when it is first written to, which is how the damage cases
    // below make theirs. The check is non-fatal because a fatal gtest assertion cannot be used in
    // a constructor.
    explicit RawDb(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    }
    ~RawDb() { close(); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs all statements in the string in order and stops at the first that fails, returning its
    // code; SQLITE_OK therefore means the whole batch ran.
    int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // Leaves committed pages in the "-wal" file when closing, as a killed process would.
    void keepLogOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
    // Clearing the pointer lets a test close early to release its locks, with the destructor's
    // second call doing nothing.
    void close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Built from the store's own constant, so preparing connections and the store meet at the same
// file.
std::filesystem::path prefsFile(const ScratchDir& dir) { return dir / SqlitePreferences::kFileName; }

// Lists entries set aside as damaged, whether file or directory. The "-wal" and "-shm" companions
// carry the same ".corrupt-" mark and are left out, so one incident counts as one entry.
std::vector<std::filesystem::path> movedAside(const ScratchDir& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// "prefs.sqlite3.corrupt-" followed by a UTC time such as "20250131T235959Z".
bool isTimestampedName(const std::string& name) {
    const std::string prefix = "prefs.sqlite3.corrupt-";
    const std::string shape = "ddddddddTddddddZ";  // d: any digit
    // Checking the length first keeps the indexing below in range: 22 characters of prefix and 16
    // of shape make 38. It also rejects a name with anything after the "Z".
    if (name.size() != prefix.size() + shape.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = name[prefix.size() + i];
        // The cast is needed because isdigit is undefined for negative char values. Only the form
        // is checked, not the calendar: month 99 would pass.
        const bool ok = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : c == shape[i];
        if (!ok) return false;
    }
    return true;
}

TEST(SqlitePreferencesTest, ValuesSurviveReopeningWithoutSave) {
    ScratchDir dir;
    Log log(false);
    const std::vector<std::string> keys = awkwardKeys();
    {
        // The inner block destroys this store before the next one opens, and Save is never called,
        // so the values must have reached the file through the writes and the close alone.
        auto prefs = SqlitePreferences::open(dir.path(), log);
        ASSERT_NE(prefs, nullptr);
        for (std::size_t i = 0; i < keys.size(); ++i) prefs->SetInt(keys[i], static_cast<int>(i));
        prefs->SetString("name", "Räcer ✓");
        prefs->SetInt("gone", 1);
        prefs->DeleteKey("gone");
    }
    auto prefs = SqlitePreferences::open(dir.path(), log);
    ASSERT_NE(prefs, nullptr);
    // The default of -1 is never stored, so a lost key cannot pass for the first one, whose value
    // is 0.
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(prefs->GetInt(keys[i], -1), static_cast<int>(i));
    EXPECT_EQ(prefs->GetString("name"), "Räcer ✓");
    EXPECT_FALSE(prefs->HasKey("gone"));
    EXPECT_TRUE(prefs->integrityOk());
    EXPECT_FALSE(log.contains("Preferences:"));
}

struct DamageCase {
    const char* name;
    // Leaves an unusable prefs file (or something in its place) in the directory.
    std::function<void(const std::filesystem::path& file)> damage;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Builds a readable prefs table spread over many pages, then overwrites the inside of the file.
// The first page, with the file header and the schema, stays intact, so the damage does not show
// until the later pages are looked at.
void ourLayoutWithBrokenPages(const std::filesystem::path& file) {
    {
        // This scope closes the connection, so everything is in the file before its bytes are read
        // below.
        RawDb db(file);
        ASSERT_EQ(db.exec("PRAGMA page_size=4096; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
                          "WITHOUT ROWID;"),
                  SQLITE_OK);
        // 400 rows with values of 200 characters come to more than 80,000 bytes, about 20 pages of
        // 4096.
        ASSERT_EQ(db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                          "INSERT INTO prefs SELECT 'key' || i, printf('%.200c', 'v') FROM n;"),
                  SQLITE_OK);
    }
    std::string bytes = readBytes(file);
    // Guards the fill below, which reaches up to byte 12288; a shorter file would put its
    // iterators out of range.
    ASSERT_GT(bytes.size(), 4u * 4096u);
    // Overwrites bytes 4104 to 12287: the second page except for its first 8 bytes, and the whole
    // third page.
    std::fill(bytes.begin() + 4096 + 8, bytes.begin() + 3 * 4096, '\xA5');
    writeBytes(file, bytes);
}

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsMovedAsideUntouchedAndAFreshStoreWorks) {
    ScratchDir dir;
    Log log(false);
    const auto file = prefsFile(dir);
    // The state left by the damage is recorded before the store opens, since opening is what moves
    // the file.
    GetParam().damage(file);
    const bool isFile = std::filesystem::is_regular_file(file);
    const std::string original = isFile ? readBytes(file) : "";
    const std::filesystem::path walFile = file.string() + "-wal";
    // True only for the case that leaves a "-wal" file behind; for the others the moved file must
    // have no such companion either.
    const bool hasLog = std::filesystem::exists(walFile);
    const std::string originalLog = hasLog ? readBytes(walFile) : "";

    auto prefs = SqlitePreferences::open(dir.path(), log);
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(log.contains("Preferences: " + file.string() + " is unusable"));
    EXPECT_TRUE(log.contains("moved it to " + file.string() + ".corrupt-"));

    auto moved = movedAside(dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(isTimestampedName(moved[0].filename().string())) << moved[0];
    if (isFile) {
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing thousands of raw bytes.
        EXPECT_TRUE(readBytes(moved[0]) == original);
        EXPECT_EQ(hasLog, std::filesystem::exists(moved[0].string() + "-wal"));
        if (hasLog) {
            EXPECT_TRUE(readBytes(moved[0].string() + "-wal") == originalLog);
        }
    } else {
        // A directory has no bytes to compare, so the file inside it shows that it was moved with
        // its contents.
        EXPECT_TRUE(std::filesystem::exists(moved[0] / "inside.txt"));
    }

    EXPECT_TRUE(prefs->Keys().empty());
    prefs->SetInt("Coins", 30);
    // Closes the fresh store, so that the value 30 below is read from disk by a new connection.
    prefs.reset();
    auto reopened = SqlitePreferences::open(dir.path(), log);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("Coins"), 30);
    EXPECT_TRUE(reopened->integrityOk());
    // Still one entry: the replacement file must not be judged damaged when it is opened again.
    EXPECT_EQ(movedAside(dir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    ::testing::Values(
        DamageCase{"NotSqlite",
                   [](const std::filesystem::path& f) {
                       // The explicit length covers the 20 characters of text and 3 control bytes;
                       // with the padding the file has 5023 bytes and lacks the SQLite header.
                       writeBytes(f, std::string("this is no database\n\x01\x02\x03", 23) + std::string(5000, 'z'));
                   }},
        DamageCase{"ForeignSchema",
                   [](const std::filesystem::path& f) {
                       // A valid database that has no prefs table, so the contents and not the
                       // file format make it unusable.
                       RawDb db(f);
                       ASSERT_EQ(db.exec("CREATE TABLE scores(player, points); INSERT INTO scores VALUES('a', 1);"),
                                 SQLITE_OK);
                   }},
        DamageCase{"ForeignSchemaWithUnfoldedLog",
                   [](const std::filesystem::path& f) {
                       RawDb db(f);
                       ASSERT_EQ(db.exec("PRAGMA journal_mode=WAL; CREATE TABLE scores(player, points); "
                                         "INSERT INTO scores VALUES('a', 1);"),
                                 SQLITE_OK);
                       // Has to be set before the connection closes. Otherwise closing the last
                       // connection would fold the log into the main file and delete it, and this
                       // case would equal the previous one.
                       db.keepLogOnClose();
                   }},
        DamageCase{"PrefsTableOfAnotherLayout",
                   [](const std::filesystem::path& f) {
                       RawDb db(f);
                       // The table name matches but the columns do not, so looking for a table
                       // called prefs is not enough.
                       ASSERT_EQ(db.exec("CREATE TABLE prefs(name, data, kind);"), SQLITE_OK);
                   }},
        DamageCase{"BrokenPages", ourLayoutWithBrokenPages},
        DamageCase{"DirectoryInItsPlace",
                   [](const std::filesystem::path& f) {
                       std::filesystem::create_directory(f);
                       writeBytes(f / "inside.txt", "x");
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

TEST(SqlitePreferencesTest, CompanionLogsMoveWithTheDamagedFile) {
    ScratchDir dir;
    Log log(false);
    const auto file = prefsFile(dir);
    writeBytes(file, std::string(3000, 'q'));
    // The companions hold plain text, so any attempt to use or rebuild them would show in the
    // comparison. Left in place, the old log would sit beside the new database under the name
    // SQLite uses for that database's own log.
    writeBytes(file.string() + "-wal", "old log bytes");
    writeBytes(file.string() + "-shm", "old index bytes");

    auto prefs = SqlitePreferences::open(dir.path(), log);
    ASSERT_NE(prefs, nullptr);
    auto moved = movedAside(dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(readBytes(moved[0].string() + "-wal") == "old log bytes");
    EXPECT_TRUE(readBytes(moved[0].string() + "-shm") == "old index bytes");
    // The new store must be able to write with fresh companions of its own after the old ones
    // moved away.
    prefs->SetInt("k", 1);
    EXPECT_EQ(prefs->GetInt("k"), 1);
    EXPECT_TRUE(prefs->integrityOk());
}

TEST(SqlitePreferencesTest, MovingAsideTwiceKeepsBothFiles) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite3";
    std::string error;
    writeBytes(file, "first");
    auto first = moveAside(file, error);
    writeBytes(file, "second");
    // Both moves can fall within the same second, and the time in the name is no finer than that.
    // The second name must still differ, or the first file would be overwritten.
    auto second = moveAside(file, error);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty()) << error;
    EXPECT_NE(first, second);
    EXPECT_TRUE(readBytes(first) == "first");
    EXPECT_TRUE(readBytes(second) == "second");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Another instance in the middle of a write transaction: our writes give up after the busy
// timeout with one error line, reads still see the committed values.
TEST(SqlitePreferencesTest, WriteWhileAnotherInstanceWritesLogsLockedAndReturns) {
    ScratchDir dir;
    Log log(false);
    auto prefs = openPreferences(dir.path(), log);
    prefs->SetInt("Coins", 10);

    // Opened after the first write, so the prefs table that the next statement inserts into
    // already exists.
    RawDb other(prefsFile(dir));
    // There is no COMMIT yet: the write lock is held, and the row for "other" stays invisible to
    // the store until the transaction ends further down.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE; INSERT OR REPLACE INTO prefs VALUES('other', 1);"), SQLITE_OK);

    // Marks the position in the log, so that only lines caused by the blocked write are counted.
    const std::size_t before = log.next();
    const auto start = std::chrono::steady_clock::now();
    prefs->SetInt("Coins", 99);
    // A guard against waiting forever, far above the busy timeout; not a speed figure.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
    auto lines = log.since(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("Preferences: cannot write \"Coins\""), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("locked"), std::string::npos) << lines[0].text;

    // The refused 99 must leave no trace, and the uncommitted row must not show.
    EXPECT_EQ(prefs->GetInt("Coins"), 10);
    EXPECT_FALSE(prefs->HasKey("other"));

    ASSERT_EQ(other.exec("COMMIT;"), SQLITE_OK);
    // The same store object recovers without being reopened, and the log still holds just the one
    // line from the blocked write.
    prefs->SetInt("Coins", 99);
    EXPECT_EQ(prefs->GetInt("Coins"), 99);
    EXPECT_EQ(prefs->GetInt("other"), 1);
    EXPECT_EQ(log.since(before).size(), 1u);
}

// Another instance holding the whole file from before we open: nothing can be read or
// written, every access says so and returns, and the file is not mistaken for a damaged one.
TEST(SqlitePreferencesTest, FileHeldExclusivelyByAnotherInstanceIsNotTreatedAsDamaged) {
    ScratchDir dir;
    Log log(false);
    // The temporary store is destroyed at the end of this statement, leaving the file with no
    // connection open, so the next one can take it exclusively.
    SqlitePreferences::open(dir.path(), log)->SetInt("Coins", 10);

    RawDb other(prefsFile(dir));
    // In exclusive locking mode the lock survives the COMMIT and is released only when the
    // connection closes. The row is therefore committed, yet nobody else can read it.
    ASSERT_EQ(other.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "INSERT OR REPLACE INTO prefs VALUES('other', 1); COMMIT;"),
              SQLITE_OK);

    // The short wait keeps the test quick, as this open and the three accesses below all run into
    // the lock.
    auto prefs = SqlitePreferences::open(dir.path(), log, kShortWait);
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(log.contains("is locked by another running instance"));

    std::size_t before = log.next();
    // The file holds 10, but it cannot be read, so the caller's default of 42 must come back.
    EXPECT_EQ(prefs->GetInt("Coins", 42), 42);
    EXPECT_EQ(prefs->GetString("Coins", "d"), "d");
    prefs->SetInt("Coins", 5);
    auto lines = log.since(before);
    // One line for each of the three accesses: two reads and one write.
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find("Preferences: "), std::string::npos);
        EXPECT_NE(line.text.find("locked"), std::string::npos) << line.text;
    }
    EXPECT_TRUE(movedAside(dir).empty());

    // Releases the lock. The store that was opened while locked must now work as it is, and find
    // both its own data and the other instance's row.
    other.close();
    prefs->SetInt("Coins", 5);
    EXPECT_EQ(prefs->GetInt("Coins"), 5);
    EXPECT_EQ(prefs->GetInt("other"), 1);
    EXPECT_TRUE(movedAside(dir).empty());
}

struct UnusableDirCase {
    const char* name;
    // Returns the data directory to use, made unusable, under the scratch directory if it can.
    std::function<std::filesystem::path(const ScratchDir&)> make;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const UnusableDirCase& c, std::ostream* os) { *os << c.name; }

class UnusableDataDir : public ::testing::TestWithParam<UnusableDirCase> {};

TEST_P(UnusableDataDir, FallsBackToMemoryWithAnErrorAndTheGameGoesOn) {
    ScratchDir scratch;
    Log log(false);
    const std::filesystem::path dataDir = GetParam().make(scratch);

    auto prefs = openPreferences(dataDir, log);
    ASSERT_NE(prefs, nullptr);
    // The cast gives null for any other store type, so this proves that the fallback was chosen
    // and not merely that some store came back.
    EXPECT_NE(dynamic_cast<MemoryPreferences*>(prefs.get()), nullptr);
    EXPECT_TRUE(log.contains("Preferences: cannot store preferences in " + dataDir.string()));
    prefs->SetInt("Coins", 7);
    EXPECT_EQ(prefs->GetInt("Coins"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusableDataDir,
    ::testing::Values(UnusableDirCase{"ParentIsAFile",
                                      [](const ScratchDir& s) {
                                          // A directory cannot be created below a regular file,
                                          // whatever the user's permissions, so this case also
                                          // holds for root.
                                          writeBytes(s / "plain-file", "x");
                                          return s / "plain-file" / "morphrace";
                                      }},
                      // Permission bits do not stop root, but nobody may create files in /proc.
                      UnusableDirCase{"NotWritable", [](const ScratchDir& s) {
                                          if (geteuid() == 0) return std::filesystem::path("/proc");
                                          std::filesystem::path dir = s / "read-only";
                                          std::filesystem::create_directory(dir);
                                          // Read and execute without write: the directory can be
                                          // entered and listed, but nothing can be created in it.
                                          // It stays empty, so cleaning up needs write permission
                                          // only on its parent.
                                          std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                                                                std::filesystem::perms::owner_exec);
                                          return dir;
                                      }}),
    [](const ::testing::TestParamInfo<UnusableDirCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mr::test
