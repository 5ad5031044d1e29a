#pragma once
// A scene file read into plain data, prefab instances already expanded: what the assembler turns
// into objects. Field values and bindings stay JSON until the component tables read them.
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace mr {

struct ComponentDef {
    std::string type;
    std::optional<bool> enabled;
    nlohmann::json fields = nlohmann::json::object();    // field name -> value
    nlohmann::json bindings = nlohmann::json::object();  // event name -> list of calls
};

struct TransformDef {
    std::optional<glm::vec3> position;  // local, like the rest
    std::optional<glm::vec3> rotation;  // Euler degrees
    std::optional<glm::vec3> scale;
};

struct ObjectDef {
    std::string name;
    std::string path;  // in the scene
    std::optional<std::string> tag;
    std::optional<bool> active;
    TransformDef transform;
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    bool prefabInstance = false;  // the root of a prefab instance: "./" references below start here
    std::string prefab;           // the prefab its data came from, for messages; empty if none
};

struct SceneDef {
    std::vector<ObjectDef> objects;
};

}  // namespace mr
