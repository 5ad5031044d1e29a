/*
 * Stores each preference as a row of one SQLite table, keeping its kind as integer or text.
 * Opening checks the file, moves an unusable one aside to start an empty one, and falls back to
 * reading when the file cannot be opened for writing. Accesses first ask for a live connection,
 * which is rebuilt when there is none or when damage was seen, then run a prepared statement and
 * reset it afterwards. A failed write leaves its reason in saveProblem_ and, inside a transaction,
 * marks it failed so that it is not committed.
 */
#include "engine/prefs/SqlitePreferences.h"

#include "engine/log/Log.h"
#include "engine/prefs/MoveAside.h"
#include "engine/prefs/SqliteHandle.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <system_error>

namespace mr {

namespace {

// The value column has no declared type, so each value keeps its own kind: INTEGER or TEXT.
constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// Every SQLite database file starts with these 16 bytes; an empty file is a new database.
constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool isLockCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Codes that speak against the file's content. During connect they lead to the file being moved
// aside, so a code for a passing condition such as a full disk must not be added here.
bool isDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Joins the general text for `rc` with the connection's own message, unless both say the same.
// sqlite3_errmsg describes the latest call on the connection, so this has to run before another
// SQLite call is made on it.
std::string errorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        std::string detail = sqlite3_errmsg(db);
        if (!detail.empty() && detail != text) text += ": " + detail;
    }
    return text;
}

// Keys come from anywhere; control characters would break the log line apart.
std::string quoted(std::string_view key) {
    std::string out = "\"";
    for (char c : key) {
        // Made unsigned because a plain char may be signed: UTF-8 bytes from 0x80 up would then be
        // negative and be escaped as if below 0x20. As it is, they pass through unchanged, while a
        // newline becomes \x0a.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Steps a statement that yields one row with one column; the row's text goes to `out`.
int singleText(sqlite3* db, std::string_view sql, std::string& out) {
    sqlite::Statement statement;
    int rc = sqlite::prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        out = sqlite::columnText(statement.get(), 0);
        return SQLITE_OK;
    }
    // No row at all is still success, with `out` left as the caller set it.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int execute(sqlite3* db, std::string_view sql) {
    sqlite::Statement statement;
    int rc = sqlite::prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// True when the prefs table has exactly the columns key (the primary key) and value.
int hasOurLayout(sqlite3* db, bool& ours) {
    sqlite::Statement statement;
    int rc = sqlite::prepare(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", statement);
    if (rc != SQLITE_OK) return rc;
    std::string columns;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        // Builds one string from name and primary key position, here "key:1;value:0;". A missing
        // table gives no rows and so an empty string, and a third column makes it longer; both
        // fail the comparison.
        columns += sqlite::columnText(statement.get(), 0) + ":" +
                   std::to_string(sqlite3_column_int(statement.get(), 1)) + ";";
    }
    if (rc != SQLITE_DONE) return rc;
    ours = columns == "key:1;value:0;";
    return SQLITE_OK;
}

}  // namespace

// One open database with its compiled statements. On a read-only connection `set`, `remove` and
// `removeAll` stay empty, which is why writes must come through writable().
struct SqlitePreferences::Connection {
    sqlite::Database db;  // declared first: closed after the statements are finalized
    sqlite::Statement get;
    sqlite::Statement set;
    sqlite::Statement has;
    sqlite::Statement remove;
    sqlite::Statement removeAll;
    sqlite::Statement keys;
};

SqlitePreferences::SqlitePreferences(std::filesystem::path file, Log& log,
                                     std::chrono::milliseconds busyTimeout)
    : file_(std::move(file)), log_(log), busyTimeout_(busyTimeout) {}

// Defined here because destroying connection_ needs the full definition of Connection.
SqlitePreferences::~SqlitePreferences() = default;

// Opens the store, or returns null when it can be neither written nor read. A locked file still
// gives an object, though without a connection, and live() tries again on later accesses.
std::unique_ptr<SqlitePreferences> SqlitePreferences::open(const std::filesystem::path& dataDir, Log& log,
                                                           std::chrono::milliseconds busyTimeout) {
    std::unique_ptr<SqlitePreferences> prefs(new SqlitePreferences(dataDir / kFileName, log, busyTimeout));
    Attempt attempt = prefs->connectOrRecover();
    // Locked is left out on purpose: the read-only path opens the file as immutable, which ignores
    // locks and changes by other processes.
    if (attempt.outcome == Outcome::Failed) attempt = prefs->connectReadOnly(attempt.reason);
    switch (attempt.outcome) {
    case Outcome::Ok:
        if (!prefs->readOnly_.empty()) {
            log.error("Preferences: " + prefs->file_.string() + ": " + prefs->readOnly_ +
                      "; progress is shown but changes will not be saved");
        }
        return prefs;
    case Outcome::Locked:
        log.error("Preferences: " + prefs->file_.string() + " is locked by another running instance (" +
                  attempt.reason + "); each access tries again");
        return prefs;
    case Outcome::Unusable:
    case Outcome::Failed: break;
    }
    log.error("Preferences: cannot open " + prefs->file_.string() + ": " + attempt.reason);
    return nullptr;
}

// Opens and checks the file and prepares the statements. The checks run from cheap to costly, and
// nothing is written to an existing database before its layout and integrity have been accepted.
// connection_ is set at the very end, so after any failure it is null.
SqlitePreferences::Attempt SqlitePreferences::connect() {
    // The old connection is closed before the file is inspected, so that connectOrRecover does not
    // rename a file this object still has open.
    connection_.reset();
    reopen_ = false;

    std::error_code ec;
    auto type = std::filesystem::status(file_, ec).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        // An error other than absence, such as a folder that may not be searched, says nothing
        // about the file itself, so it counts as Failed and the file is not moved.
        if (ec) return {Outcome::Failed, "cannot inspect it: " + ec.message()};
        return {Outcome::Unusable, "it is not a regular file"};
    }
    if (type == std::filesystem::file_type::regular) {
        std::ifstream in(file_, std::ios::binary);
        if (!in) return {Outcome::Unusable, "it cannot be read"};
        // Told apart here rather than by SQLite, which would first take up any "-wal" and
        // "-shm" files lying beside it and rewrite them.
        char header[sizeof kSqliteHeader] = {};
        in.read(header, sizeof header);
        // A file of 10 bytes gives a view of 10, which cannot equal the 16 of the header, so a
        // truncated header is refused too. An empty file reads 0 bytes and goes on as a new
        // database.
        if (in.gcount() > 0 && std::string_view(header, static_cast<std::size_t>(in.gcount())) !=
                                   std::string_view(kSqliteHeader, sizeof kSqliteHeader)) {
            return {Outcome::Unusable, "it is not an SQLite database"};
        }
    }

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before `rc` is looked at: SQLite usually hands back a handle even when opening fails,
    // and it must be closed. The handle also supplies the message for fail().
    sqlite::Database db(raw);
    // Sorts a result code by what may be done next: Locked can be retried, Unusable lets the file
    // be replaced, and Failed leaves it where it is.
    auto fail = [&](int code) -> Attempt {
        if (isLockCode(code)) return {Outcome::Locked, errorText(db.get(), code)};
        if (isDamageCode(code)) return {Outcome::Unusable, errorText(db.get(), code)};
        return {Outcome::Failed, errorText(db.get(), code)};
    };
    if (rc != SQLITE_OK) return fail(rc);
    // Gives more precise codes from here on, which is why the code tests above mask the low byte.
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), static_cast<int>(busyTimeout_.count()));
    // Until the file is known to be ours, closing must not fold a log into it: a file that
    // gets moved aside keeps exactly the bytes it had.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string objects;
    // SQLite opens lazily, so this first query is where a lock or damage in the file shows up. A
    // count of "0" means a new or still empty database, which has no table to check yet.
    if ((rc = singleText(db.get(), "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) return fail(rc);
    const bool fresh = objects == "0";
    if (!fresh) {
        bool ours = false;
        if ((rc = hasOurLayout(db.get(), ours)) != SQLITE_OK) return fail(rc);
        if (!ours) return {Outcome::Unusable, "it holds no preferences table of the expected layout"};
        std::string verdict;
        if ((rc = singleText(db.get(), "PRAGMA integrity_check", verdict)) != SQLITE_OK) return fail(rc);
        // A sound database answers with the single row "ok"; otherwise the first row describes a
        // problem, and that text becomes the reason.
        if (verdict != "ok") return {Outcome::Unusable, "its integrity check fails: " + verdict};
    }

    std::string mode;
    if ((rc = singleText(db.get(), "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal") {
        log_.warning("Preferences: " + file_.string() + " cannot use write-ahead logging; using journal mode " +
                     mode + " (writes stay durable, a second instance waits longer)");
    }
    // With FULL the log is synced at each commit, which is what lets Save() do nothing.
    if ((rc = execute(db.get(), "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    // IF NOT EXISTS in the statement covers another process creating the table after the count
    // above was taken.
    if (fresh && (rc = execute(db.get(), kCreateTable)) != SQLITE_OK) return fail(rc);
    // The file is now known to be ours, so closing may fold the log into it again. connectReadOnly
    // depends on that, since it reads the main file without its log.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // Declared after `db`, so an early return finalizes the statements before the database closes;
    // sqlite3_close refuses to close while statements are left.
    auto connection = std::make_unique<Connection>();
    const std::pair<sqlite::Statement*, std::string_view> statements[] = {
        {&connection->get, "SELECT value FROM prefs WHERE key = ?1"},
        {&connection->set, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
        {&connection->has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&connection->remove, "DELETE FROM prefs WHERE key = ?1"},
        {&connection->removeAll, "DELETE FROM prefs"},
        {&connection->keys, "SELECT key FROM prefs ORDER BY key"},
    };
    for (const auto& [statement, sql] : statements) {
        if ((rc = sqlite::prepare(db.get(), sql, *statement)) != SQLITE_OK) return fail(rc);
    }
    connection->db = std::move(db);
    connection_ = std::move(connection);
    return {};
}

// Second choice after a failed connect, for reading alone. `why` is the reason writing failed, and
// it is returned unchanged when reading fails as well, because that first cause is the more useful
// one to report.
SqlitePreferences::Attempt SqlitePreferences::connectReadOnly(const std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec)) return {Outcome::Failed, why};
    // A folder we may not write also keeps us from making the write-ahead log's index beside
    // the file; "immutable" reads the file as it stands (a cleanly closed store holds all).
    const std::string uri = "file:" + file_.string() + "?mode=ro&immutable=1";
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite::Database db(raw);
    if (rc != SQLITE_OK) return {Outcome::Failed, why};
    sqlite3_extended_result_codes(db.get(), 1);
    bool ours = false;
    // Nothing can be created or repaired here, so a file without the expected table is refused.
    if (hasOurLayout(db.get(), ours) != SQLITE_OK || !ours) return {Outcome::Failed, why};
    auto connection = std::make_unique<Connection>();
    const std::pair<sqlite::Statement*, std::string_view> statements[] = {
        {&connection->get, "SELECT value FROM prefs WHERE key = ?1"},
        {&connection->has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&connection->keys, "SELECT key FROM prefs ORDER BY key"},
    };
    for (const auto& [statement, sql] : statements) {
        if (sqlite::prepare(db.get(), sql, *statement) != SQLITE_OK) return {Outcome::Failed, why};
    }
    connection->db = std::move(db);
    connection_ = std::move(connection);
    // Set once everything has worked. From then on a non-empty readOnly_ makes writable() and
    // Transaction refuse before they reach a statement.
    readOnly_ = "the file can only be read (" + why + ")";
    return {};
}

// Connects, and if the file is unusable moves it aside and connects once more. Locked and Failed
// pass straight through, so a file that is merely busy is not replaced.
SqlitePreferences::Attempt SqlitePreferences::connectOrRecover() {
    Attempt attempt = connect();
    if (attempt.outcome != Outcome::Unusable) return attempt;

    std::string error;
    std::filesystem::path moved = moveAside(file_, error);
    if (moved.empty()) {
        return {Outcome::Failed, "it is unusable (" + attempt.reason + ") and could not be moved aside: " + error};
    }
    log_.error("Preferences: " + file_.string() + " is unusable (" + attempt.reason + "); moved it to " +
               moved.string() + " and started with empty preferences");
    Attempt fresh = connect();
    // A second Unusable becomes Failed, so one call moves at most one file aside.
    if (fresh.outcome == Outcome::Unusable) fresh.outcome = Outcome::Failed;
    return fresh;
}

// Gives the middle of a log line: verb "read" with key coins becomes read "coins", while an action
// without a key is just its verb.
std::string SqlitePreferences::describe(const Action& action) const {
    std::string text(action.verb);
    if (action.key) text += " " + quoted(*action.key);
    return text;
}

// Returns the connection to use now, opening or recovering it if needed, or null after logging why
// not. Public operations call this first, directly or through writable(), and must not keep the
// pointer across calls, since a later call may replace the connection.
SqlitePreferences::Connection* SqlitePreferences::live(const Action& action) {
    if (connection_ && !reopen_) return connection_.get();
    if (inTransaction_) {
        // Reopening now would drop the transaction's earlier writes without a word.
        log_.error("Preferences: cannot " + describe(action) + ": " + file_.string() + " went bad inside a transaction");
        return nullptr;
    }
    Attempt attempt = connectOrRecover();
    switch (attempt.outcome) {
    case Outcome::Ok: return connection_.get();
    case Outcome::Locked:
        log_.error("Preferences: cannot " + describe(action) + ": " + file_.string() +
                   " is locked by another running instance (" + attempt.reason + ")");
        return nullptr;
    case Outcome::Unusable:
    case Outcome::Failed: break;
    }
    log_.error("Preferences: cannot " + describe(action) + ": " + file_.string() + ": " + attempt.reason);
    return nullptr;
}

// Logs a failed operation and returns the reason without the file name. Writers keep that text as
// saveProblem_; readers drop it, since a failed read does not mean that changes are being lost.
std::string SqlitePreferences::reportFailure(const Action& action, int rc) {
    sqlite3* db = connection_ ? connection_->db.get() : nullptr;
    std::string what = "Preferences: cannot " + describe(action) + ": " + file_.string();
    std::string reason = errorText(db, rc);
    if (isLockCode(rc)) {
        reason = "it is locked by another running instance (" + reason + ")";
        log_.error(what + " is locked by another running instance (" + errorText(db, rc) + ")");
    } else if (isDamageCode(rc)) {
        // Statements of this connection are still in use by the caller; drop it on the next access.
        reopen_ = true;
        log_.error(what + " is damaged (" + reason + "); it is checked and replaced at the next access");
    } else {
        log_.error(what + ": " + reason);
    }
    return reason;
}

// Shared end of the writes. `rc` is the result of the binding, and the statement is stepped only
// if that succeeded, so a failed bind is reported in the same way as a failed step.
bool SqlitePreferences::finishWrite(const Action& action, sqlite3_stmt* statement, int rc) {
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        // Inside a transaction nothing is stored yet, so an earlier problem stays visible until
        // Transaction has committed.
        if (!inTransaction_) saveProblem_.clear();
        return true;
    }
    saveProblem_ = reportFailure(action, rc);
    if (inTransaction_) transactionFailed_ = true;
    return false;
}

// Runs a statement without parameters, here the transaction commands, and records a failed step or
// compilation as the save problem.
bool SqlitePreferences::run(std::string_view sql, const Action& action) {
    Connection* c = live(action);
    if (!c) return false;
    sqlite::Statement statement;
    int rc = sqlite::prepare(c->db.get(), sql, statement);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE) return true;
    }
    saveProblem_ = reportFailure(action, rc);
    return false;
}

// Runs `change` between BEGIN and COMMIT. It commits only if `change` returned true and no write
// inside it failed, so a caller that ignores a false from SetInt still cannot store half of its
// changes.
bool SqlitePreferences::Transaction(const std::function<bool()>& change) {
    // The inner result goes back to the enclosing change, which decides what to do with it.
    if (inTransaction_) return change();
    if (!readOnly_.empty()) {
        saveProblem_ = readOnly_;
        return false;
    }
    // IMMEDIATE takes the write lock now, so another process cannot change what `change` reads
    // before it writes (it waits up to the busy timeout instead).
    if (!run("BEGIN IMMEDIATE", Action{"begin a transaction", std::nullopt})) return false;
    inTransaction_ = true;
    transactionFailed_ = false;
    bool keep = false;
    try {
        keep = change();
    } catch (...) {
        inTransaction_ = false;
        run("ROLLBACK", Action{"roll back a transaction", std::nullopt});
        throw;
    }
    inTransaction_ = false;
    if (keep && !transactionFailed_ && run("COMMIT", Action{"commit a transaction", std::nullopt})) {
        saveProblem_.clear();
        return true;
    }
    // A failed COMMIT leaves the transaction open; rolling back ends it either way.
    if (connection_ && !sqlite3_get_autocommit(connection_->db.get())) run("ROLLBACK", Action{"roll back a transaction", std::nullopt});
    return false;
}

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) {
    const Action action{"read", key};
    Connection* c = live(action);
    if (!c) return defaultValue;
    sqlite3_stmt* s = c->get.get();
    sqlite::StatementUse use(s);
    int rc = sqlite::bindText(s, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const char* problem = nullptr;
        std::int64_t value = 0;
        // The type is tested before reading, because sqlite3_column_int64 would silently turn the
        // text "12" into 12 and blur the two kinds.
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) {
            problem = "holds text, not an integer";
        } else {
            value = sqlite3_column_int64(s, 0);
            // SQLite integers have 64 bits. A stored 3000000000 would become -1294967296 if cut to
            // 32 bits, so the default is returned with a warning instead.
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
                problem = "holds an integer outside the 32-bit range";
            }
        }
        if (!problem) return static_cast<int>(value);
        log_.warning("Preferences: " + quoted(key) + " in " + file_.string() + " " + problem + "; read as " +
                     std::to_string(defaultValue));
        return defaultValue;
    }
    // SQLITE_DONE without a row means the key is absent, which is no failure and is not logged.
    if (rc != SQLITE_DONE) reportFailure(action, rc);
    return defaultValue;
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) {
    const Action action{"read", key};
    Connection* c = live(action);
    if (!c) return std::string(defaultValue);
    sqlite3_stmt* s = c->get.get();
    sqlite::StatementUse use(s);
    int rc = sqlite::bindText(s, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        // sqlite3_column_text would turn a stored 5 into "5", so integers are turned away first.
        // Unlike in GetInt, this gives the default without a warning.
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return std::string(defaultValue);
        return sqlite::columnText(s, 0);
    }
    if (rc != SQLITE_DONE) reportFailure(action, rc);
    return std::string(defaultValue);
}

// Gate for the writes: adds the read-only refusal to live() and records why nothing is stored.
SqlitePreferences::Connection* SqlitePreferences::writable(const Action& action) {
    if (!readOnly_.empty()) {
        log_.error("Preferences: cannot " + describe(action) + ": " + file_.string() + ": " + readOnly_);
        if (inTransaction_) transactionFailed_ = true;
        return nullptr;
    }
    Connection* c = live(action);
    if (!c) {
        saveProblem_ = "the preferences file cannot be opened";
        // The write did not run, so the surrounding transaction must not commit the others without
        // it.
        if (inTransaction_) transactionFailed_ = true;
    }
    return c;
}

bool SqlitePreferences::SetInt(std::string_view key, int value) {
    const Action action{"write", key};
    Connection* c = writable(action);
    if (!c) return false;
    sqlite3_stmt* s = c->set.get();
    // Resets the shared statement on each way out. Declared before finishWrite is called, so its
    // reset comes after the failure has been reported.
    sqlite::StatementUse use(s);
    int rc = sqlite::bindText(s, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, value);
    return finishWrite(action, s, rc);
}

bool SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    const Action action{"write", key};
    Connection* c = writable(action);
    if (!c) return false;
    sqlite3_stmt* s = c->set.get();
    sqlite::StatementUse use(s);
    int rc = sqlite::bindText(s, 1, key);
    if (rc == SQLITE_OK) rc = sqlite::bindText(s, 2, value);
    return finishWrite(action, s, rc);
}

bool SqlitePreferences::HasKey(std::string_view key) {
    const Action action{"look up", key};
    Connection* c = live(action);
    if (!c) return false;
    sqlite3_stmt* s = c->has.get();
    sqlite::StatementUse use(s);
    int rc = sqlite::bindText(s, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) reportFailure(action, rc);
    return false;
}

bool SqlitePreferences::DeleteKey(std::string_view key) {
    const Action action{"delete", key};
    Connection* c = writable(action);
    if (!c) return false;
    sqlite3_stmt* s = c->remove.get();
    sqlite::StatementUse use(s);
    // Deleting an absent key changes no row but still ends in SQLITE_DONE, so it returns true.
    return finishWrite(action, s, sqlite::bindText(s, 1, key));
}

bool SqlitePreferences::DeleteAll() {
    const Action action{"delete all keys", std::nullopt};
    Connection* c = writable(action);
    if (!c) return false;
    sqlite3_stmt* s = c->removeAll.get();
    sqlite::StatementUse use(s);
    return finishWrite(action, s, SQLITE_OK);
}


// Each write has already been committed and synced by the time it returned.
void SqlitePreferences::Save() {}

std::vector<std::string> SqlitePreferences::Keys() {
    const Action action{"list keys", std::nullopt};
    std::vector<std::string> keys;
    Connection* c = live(action);
    if (!c) return keys;
    sqlite3_stmt* s = c->keys.get();
    sqlite::StatementUse use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) keys.push_back(sqlite::columnText(s, 0));
    // An error part way discards the keys read so far, so a caller gets a complete list or an
    // empty one.
    if (rc != SQLITE_DONE) {
        reportFailure(action, rc);
        keys.clear();
    }
    return keys;
}

// Checks the open database in full. If there is no usable connection, live() may first replace a
// damaged file, and the verdict is then about the new one. False also covers a check that could
// not run.
bool SqlitePreferences::integrityOk() {
    Connection* c = live(Action{"check integrity", std::nullopt});
    if (!c) return false;
    std::string verdict;
    int rc = singleText(c->db.get(), "PRAGMA integrity_check", verdict);
    if (rc != SQLITE_OK) {
        reportFailure(Action{"check integrity", std::nullopt}, rc);
        return false;
    }
    return verdict == "ok";
}

}  // namespace mr
