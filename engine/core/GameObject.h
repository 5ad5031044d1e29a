#pragma once
// A named object in a scene: tag, active flag, parent and children, transform, components.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakRef.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace mr {

class Engine;
struct Scene;

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // In the engine's pool (Engine::createObject) or, made any other way, on the heap.
    static void* operator new(std::size_t size, ObjectPool& pool) { return pool.allocate(size); }
    static void operator delete(void* block, ObjectPool&) noexcept { ObjectPool::release(block); }
    static void* operator new(std::size_t size) { return ObjectPool::allocateUnpooled(size); }
    static void operator delete(void* block) noexcept { ObjectPool::release(block); }

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tagged_ ? tag_ : untaggedText(); }
    void setTag(std::string tag) {
        tag_ = std::move(tag);
        tagged_ = true;
    }
    bool CompareTag(std::string_view tag) const { return this->tag() == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const PoolVector<GameObject*>& children() const { return children_; }
    // Re-parents this object; with worldPositionStays its world pose is kept.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    GameObject* root();
    // "a/b" below this object (direct children first), or null.
    GameObject* findChild(std::string_view path) const;
    std::string path() const;  // names from the root joined by '/'
    void writePath(std::string& out) const;  // the same into `out`, reusing its buffer

    int sceneHandle() const { return sceneHandle_; }
    bool destroyRequested() const { return destroyRequested_; }

    Component* addComponent(std::unique_ptr<Component> component);
    // The same for a component made from `type`'s table (the scene assembler), whose type is
    // then not looked up again.
    Component* addComponent(std::unique_ptr<Component> component, const TypeInfo& type);
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        std::unique_ptr<T> made(new (componentPool()) T(std::forward<Args>(args)...));
        return static_cast<T*>(addComponent(std::move(made)));
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyRequested_) continue;
            if constexpr (std::is_final_v<T>) {
                // Nothing derives from T: comparing the exact type is enough, and far cheaper
                // than a failing dynamic_cast (UI code asks for its elements every frame).
                if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (GameObject* child : children_) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        }
        for (GameObject* child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    Component* componentByTypeName(std::string_view typeName) const;
    const PoolVector<std::unique_ptr<Component>>& components() const { return components_; }

    const LifeToken& lifeToken() const { return life_.get(&componentPool()); }

private:
    friend class Engine;
    friend class Component;

    ObjectPool& componentPool() const;
    static const std::string& untaggedText();

    Engine& engine_;
    std::string name_;
    // Empty until a tag is set: most objects keep "Untagged", and a text made for each of them
    // is a string built at load.
    std::string tag_;
    bool tagged_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when the engine activates it
    bool destroyRequested_ = false;
    bool live_ = false;  // its scene has been activated
    int sceneHandle_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    // In the engine's pool, like the object: most objects hold one component, some a few
    // children, and a buffer from the heap would be one more malloc and free each.
    PoolVector<GameObject*> children_;
    PoolVector<std::unique_ptr<Component>> components_;
    LifeTokenSlot life_;
    // Whether a component of it has a token: most have none, and the engine ends the object's
    // token and only then theirs.
    bool componentTokens_ = false;
};

// True while `object` exists and it and all its parents are active.
inline bool shown(const WeakRef<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

}  // namespace mr

namespace mr {
template <class T>
T* Component::GetComponent() const {
    return owner_->template GetComponent<T>();
}
}  // namespace mr
