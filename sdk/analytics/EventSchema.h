#pragma once
// The layout of the analytics file: the events table with its context columns, the small table
// of stored facts beside it (install id, launches counted, the collector's acknowledgement), and
// the bringing up to date of files written before the context columns existed.
#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace mr::sdk::schema {

// Creates the tables and adds any missing context column. SQLite's result code.
int prepare(sqlite3* db, std::string& error);
// The columns to read, in StoredEvent's order; a column an old file lacks (read-only, so not
// brought up to date) reads as its default. Empty when the file holds no events table.
std::string readColumns(sqlite3* db);

std::optional<std::string> fact(sqlite3* db, const std::string& key);
bool storeFact(sqlite3* db, const std::string& key, const std::string& value);

// 32 hex digits in the 8-4-4-4-12 form of a random (version 4) UUID, from the system's entropy.
std::string newInstallId();
// The same form made from 128 given random bits (a seeded run names its install the same way
// every time).
std::string installIdFrom(std::uint64_t high, std::uint64_t low);

}  // namespace mr::sdk::schema
