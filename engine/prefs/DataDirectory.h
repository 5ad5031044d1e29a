#pragma once
// Where the game keeps its data (preferences, analytics, caches) when no directory is given.
#include <filesystem>
#include <string_view>

namespace mr {

class Log;

// For the product `product`: $XDG_DATA_HOME/<product> when that is set to an absolute path, else
// $HOME/.local/share/<product>, else ./<product>-data.
std::filesystem::path defaultDataDirectory(std::string_view product);

// Creates `dir` and its parents if needed. False, with an error line naming the directory,
// when it cannot be created or exists as something other than a directory.
bool ensureDirectory(const std::filesystem::path& dir, Log& log);

}  // namespace mr
