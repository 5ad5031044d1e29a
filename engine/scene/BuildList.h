#pragma once
// The build list: <assets>/build.json names the scene files in build order,
//   {"scenes": ["scenes/Splash.json", "scenes/Menu.json", ...]}
// Each scene is called by its file name without the extension. The files are read when their
// scene loads (so edited data needs no rebuild); shared prefabs come from <assets>/prefabs/.
#include "engine/core/Scenes.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mr {

class Engine;
class Log;
class PrefabLibrary;

struct BuildListEntry {
    std::string name;
    std::filesystem::path file;
    std::filesystem::path assetsRoot;  // the folder the file must stay in when it is read
};

// The entries, or nullopt after one error line naming build.json and what was wrong (unreadable,
// malformed, a path leaving the assets folder, a missing file, a name used twice).
std::optional<std::vector<BuildListEntry>> readBuildList(const std::filesystem::path& assetsDir, Log& log);

// Scene entries that load the files through the scene loader, sharing one prefab library.
std::vector<SceneEntry> sceneEntries(const std::vector<BuildListEntry>& entries, std::shared_ptr<PrefabLibrary> prefabs);

// readBuildList + sceneEntries + Scenes::setBuildList. False (logged) if build.json is unusable.
bool installBuildList(Engine& engine, const std::filesystem::path& assetsDir);

}  // namespace mr
