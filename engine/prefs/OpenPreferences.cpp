/*
 * Chooses the store for this run: the SQLite file if the folder and the file can be used,
 * otherwise an empty in-memory store that carries the reason as its save problem. The result is
 * not null on either path.
 */
#include "engine/prefs/OpenPreferences.h"

#include "engine/log/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

namespace mr {

std::unique_ptr<Preferences> openPreferences(const std::filesystem::path& dataDir, Log& log) {
    if (ensureDirectory(dataDir, log)) {
        if (auto stored = SqlitePreferences::open(dataDir, log)) return stored;
    }
    log.error("Preferences: cannot store preferences in " + dataDir.string() +
              "; keeping them in memory for this run, changes will not be saved");
    return std::make_unique<MemoryPreferences>("preferences cannot be stored in " + dataDir.string() + " (see the log)");
}

}  // namespace mr
