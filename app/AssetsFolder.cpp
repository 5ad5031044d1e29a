/*
 * Takes the first source that is given and judges only that one: a wrong folder in the option or
 * the variable is an error, not a reason to look further. Only with neither given does it walk the
 * places around the executable, where the first match wins.
 */
#include "app/AssetsFolder.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace mr::app {

namespace {

// The error_code overload makes a missing or unreadable path read as false instead of throwing.
bool hasBuildList(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "build.json", ec);
}

std::vector<std::filesystem::path> besideExecutable() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    std::vector<std::filesystem::path> places = {exe.parent_path().parent_path() / "share" / "morphrace" / "assets"};
    // For /opt/m/bin/morphrace the list is /opt/m/share/morphrace/assets, /opt/m/bin/assets,
    // /opt/m/assets, /opt/assets; the root's own assets folder is not tried.
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        places.push_back(dir / "assets");
    }
    return places;
}

}  // namespace

std::optional<std::filesystem::path> findAssetsFolder(const std::string& given, std::string& error) {
    if (!given.empty()) {
        if (hasBuildList(given)) return std::filesystem::path(given);
        error = "--assets: expected a folder holding build.json, got '" + given + "'";
        return std::nullopt;
    }
    // A variable set to empty text counts as not set.
    if (const char* env = std::getenv("MORPHRACE_ASSETS"); env && *env) {
        if (hasBuildList(env)) return std::filesystem::path(env);
        error = std::string("MORPHRACE_ASSETS: expected a folder holding build.json, got '") + env + "'";
        return std::nullopt;
    }
    const auto places = besideExecutable();
    for (const auto& place : places) {
        if (hasBuildList(place)) return place;
    }
    error = "no assets folder found (a folder holding build.json); looked in";
    for (std::size_t i = 0; i < places.size(); ++i) error += (i == 0 ? " " : ", ") + places[i].string();
    if (places.empty()) error += " nothing (the executable's own path is unknown)";
    error += "; give --assets FOLDER or set MORPHRACE_ASSETS";
    return std::nullopt;
}

}  // namespace mr::app
