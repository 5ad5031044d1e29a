/*
 * Creates the events and facts tables, adds context columns an older file lacks, and reads and
 * writes single facts by key. kContext drives both sides: prepare() adds its missing columns to a
 * writable file, and readColumns() puts fallbacks in their place when the file cannot be changed.
 * The install id helpers stand apart and turn 128 bits into UUID text.
 */
#include "sdk/analytics/EventSchema.h"

#include "engine/prefs/SqliteHandle.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <random>
#include <set>

namespace mr::sdk::schema {

namespace {

// AUTOINCREMENT makes SQLite record the highest n in sqlite_sequence, so a number is not handed
// out again after its row is deleted.
constexpr const char* kEvents =
    "CREATE TABLE IF NOT EXISTS events ("
    " n INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " param TEXT,"
    " value TEXT)";
constexpr const char* kFacts = "CREATE TABLE IF NOT EXISTS facts (key TEXT PRIMARY KEY, value TEXT NOT NULL)";

struct ContextColumn {
    const char* name;
    const char* declaration;
    const char* fallback;  // what an old file without the column reads as
};
// The order here is the order of the selected columns, which the reader picks by position. SQLite
// adds a NOT NULL column to an existing table only with a non-null default.
constexpr std::array<ContextColumn, 5> kContext = {{
    {"install_id", "TEXT NOT NULL DEFAULT ''", "''"},
    {"launch", "INTEGER NOT NULL DEFAULT 0", "0"},
    {"app_version", "TEXT NOT NULL DEFAULT ''", "''"},
    {"scene", "TEXT NOT NULL DEFAULT ''", "''"},
    {"level", "INTEGER NOT NULL DEFAULT 0", "0"},
}};

std::set<std::string> columnsOf(sqlite3* db) {
    std::set<std::string> out;
    sqlite::Statement s;
    // table_info gives no rows for a missing table, so an empty set stands for no events table; a
    // failed prepare reads the same way.
    if (sqlite::prepare(db, "PRAGMA table_info(events)", s) != SQLITE_OK) return out;
    while (sqlite3_step(s.get()) == SQLITE_ROW) out.insert(sqlite::columnText(s.get(), 1));
    return out;
}

int execute(sqlite3* db, const std::string& sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
}

}  // namespace

int prepare(sqlite3* db, std::string& error) {
    int rc = execute(db, kEvents, error);
    if (rc == SQLITE_OK) rc = execute(db, kFacts, error);
    if (rc != SQLITE_OK) return rc;
    const auto have = columnsOf(db);
    for (const ContextColumn& c : kContext) {
        if (have.count(c.name)) continue;
        rc = execute(db, std::string("ALTER TABLE events ADD COLUMN ") + c.name + " " + c.declaration, error);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

std::string readColumns(sqlite3* db) {
    const auto have = columnsOf(db);
    if (have.empty()) return {};
    std::string out = "n, time, name, param, value";
    // A file without scene and level yields a list ending in app_version, '', 0, so column
    // positions stay the same.
    for (const ContextColumn& c : kContext) out += std::string(", ") + (have.count(c.name) ? c.name : c.fallback);
    return out;
}

std::optional<std::string> fact(sqlite3* db, const std::string& key) {
    sqlite::Statement s;
    // A file without a facts table fails here and reads like a missing key.
    if (sqlite::prepare(db, "SELECT value FROM facts WHERE key = ?", s) != SQLITE_OK) return std::nullopt;
    sqlite::bindText(s.get(), 1, key);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite::columnText(s.get(), 0);
}

bool storeFact(sqlite3* db, const std::string& key, const std::string& value) {
    sqlite::Statement s;
    if (sqlite::prepare(db, "INSERT OR REPLACE INTO facts (key, value) VALUES (?, ?)", s) != SQLITE_OK) return false;
    sqlite::bindText(s.get(), 1, key);
    sqlite::bindText(s.get(), 2, value);
    return sqlite3_step(s.get()) == SQLITE_DONE;
}

std::string newInstallId() {
    std::random_device device;
    const auto draw = [&device] { return (static_cast<std::uint64_t>(device()) << 32) ^ device(); };
    const std::uint64_t high = draw();
    return installIdFrom(high, draw());
}

std::string installIdFrom(std::uint64_t high, std::uint64_t low) {
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < 8; ++i) {
        // Most significant byte first: i = 0 shifts by 56, i = 7 by 0.
        bytes[i] = static_cast<unsigned char>((high >> (56 - 8 * i)) & 0xff);
        bytes[8 + i] = static_cast<unsigned char>((low >> (56 - 8 * i)) & 0xff);
    }
    // Sets the version digit to 4 and the top bits of byte 8 to binary 10: 0xff becomes 0x4f here
    // and 0xbf below.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    std::string out;
    char hex[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        out += hex;
    }
    return out;
}

}  // namespace mr::sdk::schema
