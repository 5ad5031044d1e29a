/*
 * Picks a per-product data folder from the environment and, as a separate step, makes sure a
 * folder exists; choosing a path does not touch the disk.
 */
#include "engine/prefs/DataDirectory.h"

#include "engine/log/Log.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace mr {

namespace {
// An unset or empty variable counts as absent.
const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}
}  // namespace

std::filesystem::path defaultDataDirectory(std::string_view product) {
    // Relative XDG paths are to be ignored: they would follow the working directory around.
    if (const char* xdg = environment("XDG_DATA_HOME")) {
        std::filesystem::path base(xdg);
        // A relative value falls through to the HOME choice below.
        if (base.is_absolute()) return base / product;
    }
    if (const char* home = environment("HOME")) {
        return std::filesystem::path(home) / ".local" / "share" / product;
    }
    return std::filesystem::path(".") / (std::string(product) + "-data");
}

bool ensureDirectory(const std::filesystem::path& dir, Log& log) {
    std::error_code ec;
    // With an error code nothing is thrown: a failed lookup counts as no directory and goes on to
    // the creation, which sets the code anew.
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        log.error("Data directory: cannot create " + dir.string() + ": " + ec.message());
        return false;
    }
    // Looks at the disk again instead of taking the lack of an error as proof.
    if (!std::filesystem::is_directory(dir, ec)) {
        log.error("Data directory: " + dir.string() + " exists but is not a directory");
        return false;
    }
    return true;
}

}  // namespace mr
