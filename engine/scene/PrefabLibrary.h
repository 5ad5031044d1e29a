#pragma once
// Prefab templates shared by every scene: one object template per file, <dir>/<Name>.json
// (a name such as "forms/Car" reads <dir>/forms/Car.json), read on first use. Scenes also carry
// templates of their own (a file's "prefabs" section), which the parser looks at first.
//
// The library also keeps the scenes read through it, parsed and expanded: a scene whose text is
// the same as at its last load is not parsed or expanded again (every gameplay level reloads
// the same file).
#include "engine/scene/PrefabMakers.h"
#include "engine/scene/SceneDef.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace mr {

class PrefabLibrary {
public:
    PrefabLibrary() = default;  // no directory: only what add() puts in
    // Files are read from `dir` and must lie inside `assetsRoot` (`dir` itself when empty) once
    // links are followed; see AssetFile.h.
    explicit PrefabLibrary(std::filesystem::path dir, std::filesystem::path assetsRoot = {},
                           std::shared_ptr<const PrefabMakers> makers = {})
        : dir_(std::move(dir)), root_(std::move(assetsRoot)), makers_(std::move(makers)) {}

    // Adds (or replaces) a template held in memory.
    void add(const std::string& name, nlohmann::json objectTemplate);
    // The template named `name`, or null with `error` saying why (unknown, unreadable, malformed).
    // A name in a maker's folder is made by that maker, never read from a file.
    const nlohmann::json* find(const std::string& name, std::string& error);

    // The scene `label` as it was expanded from exactly this text, or null.
    std::shared_ptr<const SceneDef> expandedScene(const std::string& label, std::string_view text) const;
    void keepExpandedScene(const std::string& label, std::string_view text, std::shared_ptr<const SceneDef> scene);

    // Names that can be files: parts joined by '/', each of letters, digits, ' ', '_', '-', '.',
    // not empty and not starting with '.'.
    static bool isValidName(const std::string& name);

private:
    std::filesystem::path dir_;
    std::filesystem::path root_;
    std::shared_ptr<const PrefabMakers> makers_;
    std::map<std::string, nlohmann::json, std::less<>> templates_;
    std::map<std::string, std::string, std::less<>> failures_;
    struct Expanded {
        std::string text;
        std::shared_ptr<const SceneDef> scene;
    };
    std::map<std::string, Expanded, std::less<>> scenes_;  // by label, the last text of each
};

}  // namespace mr
