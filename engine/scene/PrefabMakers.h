#pragma once
// Templates made from data instead of read from a file of their own. A layer above the engine
// hands over a maker for every prefab name under a folder ("campaign/"); the prefab library asks
// it the first time a scene names such a prefab, and keeps what it made like any other template.
// The engine knows nothing of what a maker reads or builds.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mr {

struct PrefabMakerContext {
    std::filesystem::path prefabsDir;  // <assets>/prefabs
    std::filesystem::path assetsRoot;  // what every file a maker reads must lie inside
};

// The template named `name` (the whole name, folder included), or nullopt with `error` saying
// why, in the words a scene file's error line quotes.
using PrefabMaker =
    std::function<std::optional<nlohmann::json>(const std::string& name, const PrefabMakerContext& where, std::string& error)>;

class PrefabMakers {
public:
    // `folder` ends in '/'; a later maker for the same folder replaces the earlier one.
    void add(std::string folder, PrefabMaker maker);
    // The maker whose folder `name` lies in, or null.
    const PrefabMaker* find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, PrefabMaker>> makers_;
};

}  // namespace mr
