/*
 * Links objects into a tree, finds them by path and attaches components, while the engine decides
 * what each change means. Structural edits are finished here first, and only then is the engine
 * told, through refreshActive or componentAdded. Both can run component hooks before returning, so
 * those hooks find the links already in place.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace mr {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine),
      name_(std::move(name)),
      transform_(*this),
      children_(PoolAllocator<GameObject*>(engine.objectPool())),
      components_(PoolAllocator<std::unique_ptr<Component>>(engine.objectPool())) {}

// Frees the components it owns; children are plain pointers, and those objects belong to the
// engine's list.
GameObject::~GameObject() = default;

ObjectPool& GameObject::componentPool() const { return engine_.objectPool(); }

const std::string& GameObject::untaggedText() {
    static const std::string untagged = "Untagged";
    return untagged;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent the effective state does not change, so no hooks run.
    engine_.refreshActive(*this);
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Read before the links change, since afterwards the same local values would give another
    // world pose.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    engine_.structureChanged();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        sceneHandle_ = parent_->sceneHandle_;
    }
    transform_.parentChanged();
    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
    }
    // Comes last: it may run OnEnable or OnDisable through the subtree.
    engine_.refreshActive(*this);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// For "a/b" the first pass takes "a" and leaves "b"; the second finds no slash, takes "b" and
// empties the path. An empty path returns this object. The first live match is kept at each level,
// with no going back to a later sibling of the same name.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : current->children_) {
            if (!child->destroyRequested_ && child->name_ == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::path() const {
    std::string p;
    writePath(p);
    return p;
}

void GameObject::writePath(std::string& out) const {
    std::size_t length = name_.size();
    // "Ab" under "Root" gives 2 + 4 + 1 = 7: "Ab" lands at 5, '/' at 4, "Root" at 0.
    for (const GameObject* o = parent_; o; o = o->parent_) length += o->name_.size() + 1;
    out.resize(length);
    // Filled from the end: the object's own name last, each ancestor before a '/'.
    std::size_t end = length;
    for (const GameObject* o = this; o; o = o->parent_) {
        end -= o->name_.size();
        o->name_.copy(out.data() + end, o->name_.size());
        if (end > 0) out[--end] = '/';
    }
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    // Tells removeDeadObjects to end the component tokens too.
    if (raw->life_.made()) componentTokens_ = true;
    components_.push_back(std::move(component));
    // On an active object this runs Awake, and OnEnable if enabled, so owner and list entry must
    // be set by now.
    engine_.componentAdded(*raw);
    return raw;
}

Component* GameObject::addComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
    // Set first, because componentAdded reads the hook flags from the type.
    component->type_ = &type;
    return addComponent(std::move(component));
}

Component* GameObject::componentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (!c->destroyRequested_ && c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

}  // namespace mr
