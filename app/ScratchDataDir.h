#pragma once
// A data folder of its own for a tool run that gave no --data-dir: a fresh install, removed
// afterwards, so a driver session or a picture never depends on (or changes) the player's stored
// progress.
#include <filesystem>
#include <string>

namespace mr::app {

class ScratchDataDir {
public:
    // `tool` names the folder (morphrace-<tool>-XXXXXX under the system's temporary folder).
    explicit ScratchDataDir(const std::string& tool);
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace mr::app
