#pragma once
// Where the game keeps its data (preferences, analytics, caches) when no directory is given.
#include <filesystem>

namespace mr {

class Log;

// $XDG_DATA_HOME/morphrace when that is set to an absolute path, else
// $HOME/.local/share/morphrace, else ./morphrace-data.
std::filesystem::path defaultDataDirectory();

// Creates `dir` and its parents if needed. False, with an error line naming the directory,
// when it cannot be created or exists as something other than a directory.
bool ensureDirectory(const std::filesystem::path& dir, Log& log);

}  // namespace mr
