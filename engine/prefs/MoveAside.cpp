/*
 * Renames a database file and its companion files to a free, timestamped name. The name is chosen
 * so that the main file and the companions all fit beside it, then the main file moves first and
 * the companions follow. Both kinds of failure come back as an empty path with the reason in
 * `error`.
 */
#include "engine/prefs/MoveAside.h"

#include <ctime>
#include <system_error>

namespace mr {

namespace {
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// A leftover companion also blocks a name, since the moved database would otherwise be paired with
// a foreign log.
bool nameTaken(const std::filesystem::path& target) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as taken.
    if (std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found) {
        return true;
    }
    for (const char* companion : kCompanions) {
        auto status = std::filesystem::symlink_status(withSuffix(target, companion), ec);
        if (status.type() != std::filesystem::file_type::not_found) return true;
    }
    return false;
}
}  // namespace

std::string utcTimestamp(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + utcTimestamp(std::chrono::system_clock::now());
    std::filesystem::path target(base);
    // Two moves within the same second share a timestamp: the second gets "-2", the third "-3".
    for (int n = 2; nameTaken(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = "cannot rename " + file.string() + " to " + target.string() + ": " + ec.message();
        return {};
    }
    for (const char* companion : kCompanions) {
        std::filesystem::path from = withSuffix(file, companion);
        // A missing companion is normal; which ones exist depends on the journal mode and on how
        // the database was closed.
        if (std::filesystem::symlink_status(from, ec).type() == std::filesystem::file_type::not_found) {
            continue;
        }
        std::filesystem::rename(from, withSuffix(target, companion), ec);
        if (ec) {
            // A stale log left beside a fresh database would be replayed into it.
            error = "moved " + file.string() + " to " + target.string() + " but cannot move " +
                    from.string() + ": " + ec.message();
            return {};
        }
    }
    return target;
}

}  // namespace mr
