#pragma once
// Reads a scene file's JSON into a SceneDef: checks every key and the shape of every value,
// and expands prefab instances (template, then the instance's own settings, then overrides).
// Component types, field values and bindings are checked later, against the component tables.
#include "engine/scene/SceneDef.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

class PrefabLibrary;

class SceneParser {
public:
    static constexpr int kMaxObjectDepth = 64;
    static constexpr int kMaxPrefabDepth = 16;
    static constexpr std::size_t kMaxObjects = 20000;

    // `prefabs` may be null (only the file's own templates are then known).
    explicit SceneParser(PrefabLibrary* prefabs) : library_(prefabs) {}

    // Throws SceneLoadFailure (without the file name) on the first problem.
    SceneDef parse(const nlohmann::json& root);

private:
    ObjectDef parseNode(const nlohmann::json& j, const std::string& parentPath, int depth, const std::string* nameOverride);
    ObjectDef parsePlain(const nlohmann::json& j, const std::string& parentPath, int depth, const std::string* nameOverride);
    ObjectDef parseInstance(const nlohmann::json& j, const std::string& parentPath, int depth, const std::string* nameOverride);
    // `kind` and `index` name a component in messages: "component 2", "added component 0".
    void parseComponents(const nlohmann::json& comps, ObjectDef& def, const char* kind);
    ComponentDef parseComponent(const nlohmann::json& j, const std::string& objectPath, const char* kind, std::size_t index);
    void parseChildren(const nlohmann::json* children, ObjectDef& parent, int depth);
    void applyOverrides(ObjectDef& instance, const nlohmann::json& overrides, const std::string& prefab);
    void applyObjectOverride(ObjectDef& target, const nlohmann::json& o, const std::string& where);
    // The template named `name`, or null with `why` saying why there is none.
    const nlohmann::json* findTemplate(const std::string& name, std::string& why);

    PrefabLibrary* library_;
    const nlohmann::json* localPrefabs_ = nullptr;
    std::vector<std::string_view> expanding_;  // prefab names being expanded, outermost first (texts of the scene's JSON)
    std::size_t objectCount_ = 0;
};

// Paths of objects: names joined by '/'. Names may not hold '/'.
std::string joinPath(const std::string& parent, const std::string& name);

}  // namespace mr
