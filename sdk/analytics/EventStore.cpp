/*
 * Keeps analytics events in one SQLite table, in a file or, failing that, in memory. The
 * constructor settles which; after that append adds rows, and since and last read them back by
 * number. The public methods take the one mutex, which guards the connection, the problem text and
 * the drop notice. Only a store in memory trims itself, after each successful append.
 */
#include "sdk/analytics/EventStore.h"

#include "engine/prefs/SqliteHandle.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace mr::sdk {

namespace {

// AUTOINCREMENT keeps a number from being used again after its row is deleted, so a reader's last
// seen number stays a valid place to continue from.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " n INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " param TEXT,"
    " value TEXT)";

std::optional<std::string> optionalColumn(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
    return sqlite::columnText(s, column);
}

}  // namespace

EventStore::EventStore(const std::filesystem::path& file, std::size_t memoryLimit) : memoryLimit_(std::max<std::size_t>(1, memoryLimit)) {
    if (!file.empty() && open(file.string())) return;
    // SQLite can leave a handle behind even when opening fails, so it is closed before the second
    // open overwrites db_. The reason the file failed is kept across that open; it is empty when
    // no file was asked for.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    const std::string why = problem_;
    open(":memory:");
    inMemory_ = true;
    problem_ = why;
}

EventStore::~EventStore() {
    if (db_) sqlite3_close(db_);
}

bool EventStore::open(const std::string& name) {
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // A null handle means SQLite could not allocate one, so there is no connection to ask for
        // a message.
        problem_ = "cannot open the analytics store " + name + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    // Waits up to two seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    char* error = nullptr;
    // The second call runs only if the first succeeded, so error belongs to whichever failed.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &error) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        problem_ = "cannot use the analytics store " + name + ": " + (error ? error : "unknown error");
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool EventStore::append(UtcTime time, const std::string& name, const std::optional<std::string>& param,
                        const std::optional<std::string>& value) {
    std::lock_guard lock(mutex_);
    sqlite::Statement s;
    if (sqlite::prepare(db_, "INSERT INTO events (time, name, param, value) VALUES (?, ?, ?, ?)", s) != SQLITE_OK) {
        problem_ = std::string("cannot store an analytics event: ") + sqlite3_errmsg(db_);
        return false;
    }
    sqlite::bindText(s.get(), 1, toIso8601(time));
    sqlite::bindText(s.get(), 2, name);
    // Absent text is stored as NULL, which keeps it distinct from an empty string when read back.
    if (param) sqlite::bindText(s.get(), 3, *param); else sqlite3_bind_null(s.get(), 3);
    if (value) sqlite::bindText(s.get(), 4, *value); else sqlite3_bind_null(s.get(), 4);
    if (sqlite3_step(s.get()) != SQLITE_DONE) {
        problem_ = std::string("cannot store an analytics event: ") + sqlite3_errmsg(db_);
        return false;
    }
    if (inMemory_) dropBeyondLimit();
    return true;
}

// Relies on the numbers in memory running without gaps: with a limit of 10000 and newest 10003,
// rows 1 to 3 go and 4 to 10003 stay.
void EventStore::dropBeyondLimit() {
    const sqlite3_int64 newest = sqlite3_last_insert_rowid(db_);
    const auto limit = static_cast<sqlite3_int64>(memoryLimit_);
    if (newest <= limit) return;
    sqlite::Statement s;
    if (sqlite::prepare(db_, "DELETE FROM events WHERE n <= ?", s) != SQLITE_OK) return;
    sqlite3_bind_int64(s.get(), 1, newest - limit);
    // The delete runs in this condition every time; dropped_ only stops the notice from being made
    // twice.
    if (sqlite3_step(s.get()) != SQLITE_DONE || sqlite3_changes(db_) == 0 || dropped_) return;
    dropped_ = true;
    dropNotice_ = "the store in memory keeps the newest " + std::to_string(memoryLimit_) +
                  " events and now drops the oldest (a run with a data directory keeps them all)";
}

std::optional<std::string> EventStore::takeDropNotice() {
    std::lock_guard lock(mutex_);
    return std::exchange(dropNotice_, std::nullopt);
}

// To page through, pass the last number received: with events 1 to 6, since(3, 2) gives 4 and 5,
// and since(5, 2) gives 6. A failed query yields an empty or shorter list.
std::vector<StoredEvent> EventStore::since(std::int64_t since, std::size_t limit) const {
    std::lock_guard lock(mutex_);
    std::vector<StoredEvent> out;
    sqlite::Statement s;
    if (sqlite::prepare(db_, "SELECT n, time, name, param, value FROM events WHERE n > ? ORDER BY n LIMIT ?", s) != SQLITE_OK) {
        return out;
    }
    sqlite3_bind_int64(s.get(), 1, since);
    sqlite3_bind_int64(s.get(), 2, static_cast<sqlite3_int64>(limit));
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        StoredEvent e;
        e.n = sqlite3_column_int64(s.get(), 0);
        // A time that does not parse becomes the default UtcTime, so the event itself is still
        // returned.
        e.time = parseIso8601(sqlite::columnText(s.get(), 1)).value_or(UtcTime{});
        e.name = sqlite::columnText(s.get(), 2);
        e.param = optionalColumn(s.get(), 3);
        e.value = optionalColumn(s.get(), 4);
        out.push_back(std::move(e));
    }
    return out;
}

std::int64_t EventStore::last() const {
    std::lock_guard lock(mutex_);
    sqlite::Statement s;
    if (sqlite::prepare(db_, "SELECT COALESCE(MAX(n), 0) FROM events", s) != SQLITE_OK) return 0;
    return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

std::string EventStore::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

}  // namespace mr::sdk
