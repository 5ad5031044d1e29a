#pragma once
// Reference resolvers: paths to objects among the loaded ones (for tools that set fields on a
// running game), and among a scene being built plus the persistent objects (for the loader).
#include "engine/reflect/FieldInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace mr {

class Engine;

class LoadedObjectRefs : public RefResolver {
public:
    explicit LoadedObjectRefs(const Engine& engine) : engine_(engine) {}
    GameObject* findObject(std::string_view path) const override;
    std::string componentTypeName(std::type_index type) const override;

protected:
    const Engine& engine_;
};

// First the scene's own root objects in file order, then the objects kept across loads.
// A path starting with "./" (or "." alone) is relative to `base`, the prefab instance root (found
// from that object itself, so instances that share a name each reach their own parts).
class SceneObjectRefs final : public LoadedObjectRefs {
public:
    SceneObjectRefs(const Engine& engine, const std::vector<GameObject*>& roots) : LoadedObjectRefs(engine), roots_(roots) {}
    void setBase(GameObject* base) { base_ = base; }
    GameObject* findObject(std::string_view path) const override;

private:
    const std::vector<GameObject*>& roots_;
    GameObject* base_ = nullptr;
};

// The first object at `path` below one of `roots` (names joined by '/').
GameObject* findBelowRoots(const std::vector<GameObject*>& roots, std::string_view path);

}  // namespace mr
