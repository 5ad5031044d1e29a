/*
 * Turns path texts into objects, either among all loaded objects or for a scene under
 * construction. The scene resolver tries the prefab base for relative paths, then the scene's
 * roots, then persistent roots. A path that matches nothing gives null.
 */
#include "engine/scene/ObjectRefs.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr {

GameObject* LoadedObjectRefs::findObject(std::string_view path) const { return engine_.findByPath(path); }

std::string LoadedObjectRefs::componentTypeName(std::type_index type) const {
    const TypeInfo* t = engine_.types().find(type);
    return t ? t->name : RefResolver::componentTypeName(type);
}

// "A/B/C" looks for a root "A" and asks it for "B/C". If that root lacks the child, the search
// goes on to the next root named "A".
GameObject* findBelowRoots(const std::vector<GameObject*>& roots, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (slash != std::string_view::npos && rest.empty()) return nullptr;  // "A/" names nothing
    for (GameObject* root : roots) {
        if (root->destroyRequested() || root->name() != first) continue;
        if (rest.empty()) return root;
        if (GameObject* found = root->findChild(rest)) return found;
    }
    return nullptr;
}

GameObject* SceneObjectRefs::findObject(std::string_view path) const {
    // "./Arm/Hand" asks the base for "Arm/Hand". A relative path that fails ends here and is not
    // tried against the roots.
    if (path == "." || path.substr(0, 2) == "./") {
        if (!base_) return nullptr;  // relative paths only mean something inside a prefab
        if (path == ".") return base_;
        const std::string_view rest = path.substr(2);
        if (rest.empty() || rest.back() == '/') return nullptr;
        return base_->findChild(rest);
    }
    if (path.empty()) return nullptr;
    if (GameObject* found = findBelowRoots(roots_, path)) return found;
    // Gathered on each call, and only once the scene's own roots have failed.
    std::vector<GameObject*> kept;
    for (const auto& o : engine_.objects()) {
        if (!o->parent() && !o->destroyRequested() && o->sceneHandle() == Scenes::kPersistentScene) kept.push_back(o.get());
    }
    return findBelowRoots(kept, path);
}

}  // namespace mr
