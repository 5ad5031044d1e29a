/*
 * Stores numbered analytics events in an SQLite file and falls back to an in-memory table when the
 * file refuses writes. append() reopens a closed file, moves waiting events into it and then
 * inserts the new one, so numbers rise in order; since() reads the file first and memory after it.
 * next_ holds the number for the next event across both places. Calls such as append() and since()
 * take mutex_, and helpers such as openFile() rely on the caller holding it. A store opened for
 * reading takes no events but can record an acknowledgement when its connection is writable.
 */
#include "sdk/analytics/EventStore.h"

#include "engine/prefs/SqliteHandle.h"
#include "sdk/analytics/EventSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <utility>

namespace mr::sdk {

namespace {

constexpr const char* kInstallFact = "install_id";
constexpr const char* kLaunchesFact = "launches";
constexpr const char* kAcknowledgedFact = "acknowledged";
constexpr const char* kMemoryColumns = "n, time, name, param, value, install_id, launch, app_version, scene, level";

std::optional<std::string> optionalColumn(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
    return sqlite::columnText(s, column);
}

// Missing text, or text that does not start with a number, gives 0, which callers treat as nothing
// counted or acknowledged yet.
std::int64_t toNumber(const std::optional<std::string>& text) {
    std::int64_t out = 0;
    if (text) std::from_chars(text->data(), text->data() + text->size(), out);
    return out;
}

std::string errorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

void readRows(sqlite3* db, const std::string& columns, std::int64_t since, std::size_t limit, std::vector<StoredEvent>& out) {
    // since is exclusive: 5 returns events from 6 up. Nothing is appended for a null handle or an
    // empty column list, so a caller needs no check of its own.
    if (!db || columns.empty() || limit == 0) return;
    sqlite::Statement s;
    if (sqlite::prepare(db, "SELECT " + columns + " FROM events WHERE n > ? ORDER BY n LIMIT ?", s) != SQLITE_OK) return;
    sqlite3_bind_int64(s.get(), 1, since);
    sqlite3_bind_int64(s.get(), 2, static_cast<sqlite3_int64>(std::min<std::size_t>(limit, INT64_MAX)));
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        StoredEvent e;
        e.n = sqlite3_column_int64(s.get(), 0);
        e.time = parseIso8601(sqlite::columnText(s.get(), 1)).value_or(UtcTime{});
        e.name = sqlite::columnText(s.get(), 2);
        e.param = optionalColumn(s.get(), 3);
        e.value = optionalColumn(s.get(), 4);
        e.installId = sqlite::columnText(s.get(), 5);
        e.launch = sqlite3_column_int64(s.get(), 6);
        e.context.appVersion = sqlite::columnText(s.get(), 7);
        e.context.scene = sqlite::columnText(s.get(), 8);
        e.context.level = static_cast<std::int32_t>(sqlite3_column_int64(s.get(), 9));
        out.push_back(std::move(e));
    }
}

}  // namespace

EventStore::EventStore(Access access, std::size_t memoryLimit) : access_(access), memoryLimit_(std::max<std::size_t>(1, memoryLimit)) {}

EventStore::EventStore(const std::filesystem::path& file, std::size_t memoryLimit, std::string newInstallId)
    : EventStore(Access::Game, memoryLimit) {
    std::lock_guard lock(mutex_);
    path_ = file;
    newInstallId_ = newInstallId.empty() ? schema::newInstallId() : std::move(newInstallId);
    if (path_.empty()) {
        installId_ = newInstallId_;
        launch_ = 1;
        ensureMemory();
        return;
    }
    if (openFile(true)) return;
    // Events number on from what the file holds, so a number seen now names the same event once
    // it reaches the file.
    // The stored events stay readable through a read-only connection (a folder that cannot be
    // written still shows them).
    const std::string why = problem_;
    if (openFileReadOnly()) {
        next_ = maxNumber(file_) + 1;
        installId_ = schema::fact(file_, kInstallFact).value_or("");
        // Counted here but not written: prepareSchema() counts the launch from the stored facts
        // once the file opens for writing.
        launch_ = toNumber(schema::fact(file_, kLaunchesFact)) + 1;
    }
    // openFileReadOnly() may have replaced problem_ with its own failure; the reason writing
    // failed is the one kept.
    problem_ = why;
    waiting_ = true;
    ensureMemory();
}

std::unique_ptr<EventStore> EventStore::openForReading(const std::filesystem::path& file, std::string& why) {
    std::unique_ptr<EventStore> store(new EventStore(Access::Read, 1));
    std::lock_guard lock(store->mutex_);
    store->path_ = file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "no analytics store at " + file.string();
        return nullptr;
    }
    // Opened for writing first but not created; the immutable open is the fallback, and its
    // success leaves the first failure in problem_, hence the clear below.
    if (!store->openFile(false) && !store->openFileReadOnly()) {
        why = store->problem_;
        return nullptr;
    }
    store->problem_.clear();
    store->installId_ = schema::fact(store->file_, kInstallFact).value_or("");
    store->launch_ = toNumber(schema::fact(store->file_, kLaunchesFact));
    return store;
}

EventStore::~EventStore() {
    closeFile();
    if (memory_) sqlite3_close(memory_);
}

// Callers build the message while file_ is open, since errorOf() reads it from the connection that
// is closed here. A null file_ afterwards makes the next append() reopen the file.
void EventStore::fail(std::string why) {
    problem_ = std::move(why);
    closeFile();
}

void EventStore::closeFile() {
    if (file_) sqlite3_close(file_);
    file_ = nullptr;
    readOnly_ = false;
}

bool EventStore::openFile(bool create) {
    closeFile();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
    // SQLite usually hands back a handle even when opening fails, to carry the error text; fail()
    // closes it after the message is built.
    if (sqlite3_open_v2(path_.c_str(), &file_, flags, nullptr) != SQLITE_OK) {
        fail("cannot open the analytics store " + path_.string() + ": " + errorOf(file_));
        return false;
    }
    sqlite3_busy_timeout(file_, 2000);
    if (access_ == Access::Read) {
        // Reading must take up a write-ahead log beside the file; a folder that cannot be
        // written refuses that here, and the caller falls back to reading the file as it stands.
        if (schema::readColumns(file_).empty() || sqlite3_db_readonly(file_, "main") == 1) {
            fail("cannot read the analytics store " + path_.string() + ": " + errorOf(file_));
            return false;
        }
        return true;
    }
    return prepareSchema();
}

bool EventStore::openFileReadOnly() {
    closeFile();
    // "immutable": a folder that cannot be written also keeps us from making the write-ahead
    // log's index beside the file; the file is read as it stands (a closed store holds all).
    const std::string uri = "file:" + path_.string() + "?mode=ro&immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &file_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK ||
        schema::readColumns(file_).empty()) {
        fail("cannot read the analytics store " + path_.string() + ": " + errorOf(file_));
        return false;
    }
    readOnly_ = true;
    return true;
}

// Readies a writable file on each open, but counts the launch once per object: launchCounted_
// keeps a reopening after a failure from adding another.
bool EventStore::prepareSchema() {
    std::string error;
    if (sqlite3_exec(file_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        schema::prepare(file_, error) != SQLITE_OK) {
        fail("cannot use the analytics store " + path_.string() + ": " + (error.empty() ? errorOf(file_) : error));
        return false;
    }
    if (!launchCounted_) {
        // One transaction: a launch is counted with its install id, or not at all.
        sqlite3_exec(file_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::string id = schema::fact(file_, kInstallFact).value_or("");
        if (id.empty()) id = newInstallId_;
        // A stored count of 4 makes this launch 5; a missing count makes it 1.
        const std::int64_t launch = toNumber(schema::fact(file_, kLaunchesFact)) + 1;
        sqlite::Statement fill;
        const bool ok = schema::storeFact(file_, kInstallFact, id) && schema::storeFact(file_, kLaunchesFact, std::to_string(launch)) &&
                        sqlite::prepare(file_, "UPDATE events SET install_id = ? WHERE install_id = ''", fill) == SQLITE_OK &&
                        sqlite::bindText(fill.get(), 1, id) == SQLITE_OK && sqlite3_step(fill.get()) == SQLITE_DONE;
        fill.reset();
        if (!ok || sqlite3_exec(file_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // Read before ROLLBACK, which would overwrite the connection's error text.
            const std::string why = errorOf(file_);
            sqlite3_exec(file_, "ROLLBACK", nullptr, nullptr, nullptr);
            fail("cannot write the analytics store " + path_.string() + ": " + why);
            return false;
        }
        installId_ = id;
        launch_ = launch;
        launchCounted_ = true;
    }
    // Never lowered: with next_ at 12 for events waiting in memory and a file ending at 9, it
    // stays 12; a file ending at 20 makes it 21.
    next_ = std::max(next_, maxNumber(file_) + 1);
    return true;
}

std::int64_t EventStore::maxNumber(sqlite3* db) const {
    sqlite::Statement s;
    // sqlite_sequence remembers numbers of events deleted by hand too.
    std::int64_t out = 0;
    // With rows up to 7 and a recorded sequence of 9 the result is 9; an empty table with no
    // recorded sequence gives 0.
    if (sqlite::prepare(db, "SELECT COALESCE(MAX(n), 0) FROM events", s) == SQLITE_OK && sqlite3_step(s.get()) == SQLITE_ROW) {
        out = sqlite3_column_int64(s.get(), 0);
    }
    if (sqlite::prepare(db, "SELECT seq FROM sqlite_sequence WHERE name = 'events'", s) == SQLITE_OK && sqlite3_step(s.get()) == SQLITE_ROW) {
        out = std::max<std::int64_t>(out, sqlite3_column_int64(s.get(), 0));
    }
    return out;
}

void EventStore::ensureMemory() {
    if (memory_) return;
    sqlite3_open_v2(":memory:", &memory_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string error;
    schema::prepare(memory_, error);
}

bool EventStore::insert(sqlite3* db, const StoredEvent& e) {
    sqlite::Statement s;
    if (sqlite::prepare(db,
                        "INSERT INTO events (n, time, name, param, value, install_id, launch, app_version, scene, level)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        s) != SQLITE_OK) {
        return false;
    }
    // The number is bound explicitly, so a value already in the table fails the insert on the
    // primary key instead of replacing the row.
    sqlite3_bind_int64(s.get(), 1, e.n);
    sqlite::bindText(s.get(), 2, toIso8601(e.time));
    sqlite::bindText(s.get(), 3, e.name);
    if (e.param) sqlite::bindText(s.get(), 4, *e.param); else sqlite3_bind_null(s.get(), 4);
    if (e.value) sqlite::bindText(s.get(), 5, *e.value); else sqlite3_bind_null(s.get(), 5);
    sqlite::bindText(s.get(), 6, e.installId);
    sqlite3_bind_int64(s.get(), 7, e.launch);
    sqlite::bindText(s.get(), 8, e.context.appVersion);
    sqlite::bindText(s.get(), 9, e.context.scene);
    sqlite3_bind_int64(s.get(), 10, e.context.level);
    return sqlite3_step(s.get()) == SQLITE_DONE;
}

// Copies events waiting in memory to the file in one transaction and empties memory only after the
// commit, so a failure leaves them waiting for the next append(). The file must be open for
// writing.
bool EventStore::moveWaitingToFile() {
    std::vector<StoredEvent> waiting;
    readRows(memory_, kMemoryColumns, 0, memoryLimit_ + 1, waiting);
    if (waiting.empty()) return true;
    // Another writer can only have added events if the file was unreadable at launch; ours then
    // go after them rather than take their numbers.
    const std::int64_t fileLast = maxNumber(file_);
    // Waiting 5, 6, 7 with a file ending at 6 become 7, 8, 9; with a file ending at 4 they keep
    // their numbers.
    const bool renumber = waiting.front().n <= fileLast;
    if (sqlite3_exec(file_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    std::int64_t n = fileLast;
    for (StoredEvent& e : waiting) {
        if (renumber) e.n = ++n;
        // An event taken before the file gave an install id or launch gets the ones
        // prepareSchema() has since set.
        if (e.installId.empty()) e.installId = installId_;
        if (e.launch == 0) e.launch = launch_;
        if (!insert(file_, e)) {
            sqlite3_exec(file_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(file_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(file_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    next_ = std::max(next_, waiting.back().n + 1);
    sqlite3_exec(memory_, "DELETE FROM events", nullptr, nullptr, nullptr);
    notice_ = "the analytics store " + path_.string() + " takes writes again; " + std::to_string(waiting.size()) +
              " events kept in memory are stored" + (renumber ? " (numbered after the events another process stored)" : "");
    return true;
}

// Returns true when the event is in the file, or in memory for a store without a path. False
// covers both an event waiting in memory for the file and one not kept at all; problem() tells
// why.
bool EventStore::append(UtcTime time, const std::string& name, const std::optional<std::string>& param,
                        const std::optional<std::string>& value, const EventContext& context) {
    std::lock_guard lock(mutex_);
    if (access_ == Access::Read) {
        problem_ = "the analytics store was opened for reading";
        return false;
    }
    StoredEvent e{next_, time, name, param, value, installId_, launch_, context};
    const bool hasFile = !path_.empty();
    if (hasFile && (!file_ || readOnly_)) {
        const std::string why = problem_;
        // Tried on each append while the file is closed or read-only, so recovery needs no other
        // call. If it fails, the read-only connection keeps stored events visible to since().
        if (!openFile(true)) {
            openFileReadOnly();
            problem_ = why.empty() ? problem_ : why;
        }
    }
    if (file_ && !readOnly_) {
        // Waiting events go first, so the file receives them in number order ahead of the new one.
        if (waiting_ && !moveWaitingToFile()) {
            fail("cannot store analytics events in " + path_.string() + ": " + errorOf(file_));
        } else {
            waiting_ = false;
            e.n = next_;  // the waiting events may have been numbered after another writer's
            e.installId = installId_;
            e.launch = launch_;
            if (insert(file_, e)) {
                ++next_;
                return true;
            }
            fail("cannot store an analytics event in " + path_.string() + ": " + errorOf(file_));
        }
    }
    ensureMemory();
    if (!insert(memory_, e)) {
        problem_ = "cannot keep an analytics event in memory: " + errorOf(memory_);
        return false;
    }
    ++next_;
    dropBeyondLimit();
    // waiting_ is already set for later events of the same outage, so the notice is written once.
    if (hasFile && !waiting_) {
        waiting_ = true;
        notice_ = problem_ + "; events wait in memory (numbered on) and are stored once the file takes writes again";
    }
    return !hasFile;
}

void EventStore::dropBeyondLimit() {
    sqlite::Statement s;
    // Cuts by number: newest 12 with a limit of 10 deletes up to 2 and leaves 3 to 12. Gaps in the
    // numbers leave fewer rows than the limit.
    if (sqlite::prepare(memory_, "DELETE FROM events WHERE n <= (SELECT MAX(n) FROM events) - ?", s) != SQLITE_OK) return;
    sqlite3_bind_int64(s.get(), 1, static_cast<sqlite3_int64>(memoryLimit_));
    // dropped_ limits the notice to the first time rows are deleted; the deleting goes on.
    if (sqlite3_step(s.get()) != SQLITE_DONE || sqlite3_changes(memory_) == 0 || dropped_) return;
    dropped_ = true;
    notice_ = "the store in memory keeps the newest " + std::to_string(memoryLimit_) +
              " events and now drops the oldest (a run with a data directory keeps them all)";
}

std::optional<std::string> EventStore::takeNotice() {
    std::lock_guard lock(mutex_);
    return std::exchange(notice_, std::nullopt);
}

std::vector<StoredEvent> EventStore::since(std::int64_t since, std::size_t limit) const {
    std::lock_guard lock(mutex_);
    std::vector<StoredEvent> out;
    if (file_) readRows(file_, schema::readColumns(file_), since, limit, out);
    // Memory continues where the file's rows end. With since 3, limit 5 and file rows 4 to 6,
    // memory supplies at most 2 events numbered above 6.
    const std::int64_t after = out.empty() ? since : std::max(since, out.back().n);
    readRows(memory_, kMemoryColumns, after, limit - out.size(), out);
    return out;
}

std::int64_t EventStore::last() const {
    std::lock_guard lock(mutex_);
    // Another connection may be adding events, and next_ is not kept up to date for a store opened
    // for reading, so the file is asked.
    if (access_ == Access::Read && file_) return maxNumber(file_);
    return next_ - 1;
}

std::string EventStore::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

std::string EventStore::installId() const {
    std::lock_guard lock(mutex_);
    return installId_;
}

std::int64_t EventStore::launch() const {
    std::lock_guard lock(mutex_);
    return launch_;
}

bool EventStore::readOnly() const {
    std::lock_guard lock(mutex_);
    return readOnly_;
}

std::int64_t EventStore::acknowledged() const {
    std::lock_guard lock(mutex_);
    if (path_.empty()) return memoryAcknowledged_;
    return file_ ? toNumber(schema::fact(file_, kAcknowledgedFact)) : 0;
}

bool EventStore::acknowledge(std::int64_t upTo) {
    std::lock_guard lock(mutex_);
    if (path_.empty()) {
        memoryAcknowledged_ = std::max(memoryAcknowledged_, upTo);
        return true;
    }
    if (!file_ || readOnly_) {
        problem_ = "the analytics store " + path_.string() + " cannot record what the collector took (it is open for reading only)";
        return false;
    }
    // Takes the write lock before the stored value is read, so another connection cannot change it
    // between the comparison and the write.
    if (sqlite3_exec(file_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        problem_ = "cannot record the collector's acknowledgement: " + errorOf(file_);
        return false;
    }
    std::string error;
    // A store opened for reading skips schema::prepare(), so the table may not exist yet. The mark
    // never moves back: with 40 stored, acknowledging 30 succeeds and leaves 40.
    const bool ok = sqlite3_exec(file_, "CREATE TABLE IF NOT EXISTS facts (key TEXT PRIMARY KEY, value TEXT NOT NULL)", nullptr,
                                 nullptr, nullptr) == SQLITE_OK &&
                    (upTo <= toNumber(schema::fact(file_, kAcknowledgedFact)) ||
                     schema::storeFact(file_, kAcknowledgedFact, std::to_string(upTo)));
    if (!ok || sqlite3_exec(file_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        problem_ = "cannot record the collector's acknowledgement: " + errorOf(file_);
        sqlite3_exec(file_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

}  // namespace mr::sdk
