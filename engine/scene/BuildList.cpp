/*
 * Turns build.json into checked entries, then into scene entries whose callbacks load the files
 * later. Checking is all or nothing: the first bad entry logs one error and drops the whole list.
 * Path and existence checks happen here, while the contents of a scene are read only when its
 * callback runs.
 */
#include "engine/scene/BuildList.h"

#include "engine/core/Engine.h"
#include "engine/reflect/JsonLimits.h"
#include "engine/scene/AssetFile.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneLoader.h"

#include <set>

namespace mr {

namespace {

// A relative path that stays inside the assets folder.
bool staysInside(const std::filesystem::path& p) {
    // An absolute path must go, because joining it to the assets folder would replace that folder.
    // The test looks at the text alone, so "a/../b.json" is refused although it would end up
    // inside; links are followed later, by readAssetFile.
    if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<BuildListEntry>> readBuildList(const std::filesystem::path& assetsDir, Log& log) {
    const std::filesystem::path file = assetsDir / "build.json";
    // `what` is "expected ..." or "scenes[i]: expected ...".
    auto fail = [&](const std::string& what) -> std::optional<std::vector<BuildListEntry>> {
        // An entry's message reads on after a comma, as in "Build list '...', scenes[2]: expected
        // ...", and others follow a colon.
        log.error("Build list '" + file.string() + "'" + (what.rfind("scenes[", 0) == 0 ? ", " : ": ") + what);
        return std::nullopt;
    };
    std::string text;
    std::string why;
    if (!readAssetFile(assetsDir, file, text, why)) return fail("expected a readable file, but " + why);
    std::string error;
    auto root = parseJsonText(text, error);
    if (!root) return fail("expected valid JSON, but: " + error);
    if (!root->is_object() || !root->contains("scenes") || !root->at("scenes").is_array()) {
        return fail("expected an object {\"scenes\": [\"scenes/Name.json\", ...]}");
    }
    std::vector<BuildListEntry> out;
    std::set<std::string> names;
    const auto& scenes = root->at("scenes");
    // An empty array runs no checks and gives an empty list, which still counts as success.
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto& e = scenes[i];
        const std::string at = "scenes[" + std::to_string(i) + "]: expected ";
        BuildListEntry entry;
        std::string relative;
        if (e.is_string()) {
            relative = e.get<std::string>();
        } else if (e.is_object() && e.contains("file") && e.at("file").is_string()) {
            relative = e.at("file").get<std::string>();
            if (e.contains("name")) {
                if (!e.at("name").is_string() || e.at("name").get<std::string>().empty()) return fail(at + "a non-empty \"name\" text");
                entry.name = e.at("name").get<std::string>();
            }
        } else {
            return fail(at + "a scene file path, or {\"file\": path[, \"name\": name]}");
        }
        const std::filesystem::path rel(relative);
        if (!staysInside(rel)) return fail(at + "a path inside the assets folder, got '" + relative + "'");
        // The comparison is case-sensitive, so "Menu.JSON" is refused.
        if (rel.extension() != ".json") return fail(at + "a .json scene file, got '" + relative + "'");
        entry.file = assetsDir / rel;
        std::error_code ec;
        // The error_code form makes a failed query count as no file instead of throwing.
        if (!std::filesystem::is_regular_file(entry.file, ec)) return fail(at + "an existing file, but there is no " + entry.file.string());
        entry.assetsRoot = assetsDir;
        // "scenes/Menu.json" becomes "Menu", so files with the same stem in two folders clash
        // unless one is given its own name.
        if (entry.name.empty()) entry.name = rel.stem().string();
        if (!names.insert(entry.name).second) return fail(at + "scene names used once, but '" + entry.name + "' comes twice");
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<SceneEntry> sceneEntries(const std::vector<BuildListEntry>& entries, std::shared_ptr<PrefabLibrary> prefabs) {
    std::vector<SceneEntry> out;
    for (const auto& e : entries) {
        // The callback holds copies of the paths and a share of the prefab library, so it can
        // outlive `entries` and the library lives as long as any callback does.
        out.push_back({e.name, [file = e.file, root = e.assetsRoot, prefabs](Engine& engine) {
                           return loadSceneFile(engine, file, prefabs.get(), root).ok;
                       }});
    }
    return out;
}

bool installBuildList(Engine& engine, const std::filesystem::path& assetsDir) {
    auto entries = readBuildList(assetsDir, engine.log());
    // Leaves before setBuildList, so a bad file doesn't touch the list already installed.
    if (!entries) return false;
    engine.scenes().setBuildList(sceneEntries(*entries, std::make_shared<PrefabLibrary>(assetsDir / "prefabs", assetsDir, engine.prefabMakersShared())));
    return true;
}

}  // namespace mr
