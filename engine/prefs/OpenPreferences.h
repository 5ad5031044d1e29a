#pragma once
// The game's preferences: on disk in the data directory when that works, otherwise in memory
// for this run, so a bad data directory never stops the game.
#include "engine/prefs/Preferences.h"

#include <filesystem>
#include <memory>

namespace mr {

class Log;

std::unique_ptr<Preferences> openPreferences(const std::filesystem::path& dataDir, Log& log);

}  // namespace mr
