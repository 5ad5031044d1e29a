#pragma once
// Loads scene files into the engine. The file format is described in docs/scenes.md.
//
// Call these from a scene's builder (see BuildList.h): the engine then builds the scene
// inactive, so every field and binding is in place before the first Awake, and throws the
// objects away again if the load fails. On failure, one error line naming the file, the object
// path, the field and what was expected goes to the engine log, and the same text is returned.
#include "engine/scene/AssetFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace mr {

class Engine;
class PrefabLibrary;

struct SceneLoadResult {
    bool ok = false;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
};

// `fileLabel` names the text in messages. `prefabs` may be null.
SceneLoadResult loadSceneText(Engine& engine, std::string_view text, const std::string& fileLabel, PrefabLibrary* prefabs);
// `assetsRoot`: the folder the file must lie in (see AssetFile.h); empty checks only its kind and size.
SceneLoadResult loadSceneFile(Engine& engine, const std::filesystem::path& file, PrefabLibrary* prefabs,
                              const std::filesystem::path& assetsRoot = {});

// Scene files larger than this are refused (they are hand-edited data, not bulk storage).
constexpr std::uintmax_t kMaxSceneFileBytes = kMaxAssetFileBytes;

}  // namespace mr
