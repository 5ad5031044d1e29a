#pragma once
// Finding the game's assets folder (the one holding build.json): --assets, else
// $MORPHRACE_ASSETS, else beside the executable: ../share/morphrace/assets (an install under any
// prefix, or an unpacked archive), else an assets folder above it (build/bin/morphrace in a
// source tree).
#include <filesystem>
#include <optional>
#include <string>

namespace mr::app {

// The folder, or nullopt with `error` naming every place looked at.
std::optional<std::filesystem::path> findAssetsFolder(const std::string& given, std::string& error);

}  // namespace mr::app
