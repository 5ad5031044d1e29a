#pragma once
// Keeps an unusable database file for inspection instead of deleting it.
#include <chrono>
#include <filesystem>
#include <string>

namespace mr {

// "20250131T235959Z": UTC, with no characters that file systems reject.
std::string utcTimestamp(std::chrono::system_clock::time_point when);

// Renames `file` to "<file>.corrupt-<UTC timestamp>" (adding "-2", "-3", ... if that name is
// taken), and its SQLite companions "-wal", "-shm" and "-journal" alongside it, so they still
// open together and none of them is applied to a fresh file. Returns the new path of `file`,
// or an empty path with `error` set when the main file could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);

}  // namespace mr
