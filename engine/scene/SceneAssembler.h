#pragma once
// Turns a SceneDef into objects of the engine: creates every object and component first (in
// file order), then writes the fields (so references may point forward), then attaches the
// bindings. Meant to run while the engine builds a scene, so all of it is in place before the
// first Awake.
#include "engine/scene/SceneDef.h"

#include <string>
#include <vector>

namespace mr {

class Component;
class Engine;
class GameObject;
struct EventInfo;
struct TypeInfo;

class SceneAssembler {
public:
    explicit SceneAssembler(Engine& engine) : engine_(engine) {}
    // Throws SceneLoadFailure (without the file name) on the first problem; what was made so far
    // stays for the caller (the engine discards a failed scene build).
    void assemble(const SceneDef& def, const std::string& fileLabel);

private:
    struct Made {
        const ObjectDef* def;
        GameObject* object;
        // Its components, one per ComponentDef, and the type of each (found once), from here on
        // in components_ and types_: one array for the whole scene rather than two per object.
        std::size_t firstComponent;
        GameObject* prefabRoot;  // where "./" starts; null outside prefabs
    };

    void create(const ObjectDef& def, GameObject* parent, GameObject* prefabRoot);
    void writeFields(const Made& made);
    void attachBindings(const Made& made);
    void attachCall(const Made& made, std::size_t index, const EventInfo& event, const nlohmann::json& call,
                    const std::string& where);

    Engine& engine_;
    std::string file_;
    std::vector<Made> made_;
    std::vector<Component*> components_;
    std::vector<const TypeInfo*> types_;
    std::vector<GameObject*> roots_;
    const std::string* lastTypeName_ = nullptr;  // the type of the component looked up last, and what it was
    const TypeInfo* lastType_ = nullptr;
};

}  // namespace mr
