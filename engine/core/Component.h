#pragma once
// A piece of behaviour or data attached to a GameObject. The engine calls the lifecycle hooks at
// fixed moments of the frame (see Engine::frame for the order).
#include "engine/core/ObjectPool.h"
#include "engine/core/WeakRef.h"

#include <string>
#include <string_view>

namespace mr {

class Collider;
class Collider2D;
class Engine;
class GameObject;
class Log;
class Transform;
struct TypeInfo;
class Routine;
struct RoutineHandle;

class Component {
public:
    Component();
    // Inline: a scene's unload runs it for every component, under each type's own destructor.
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // In an engine's pool (GameObject::AddComponent, the scene assembler) or, made any other
    // way, on the heap; either way a delete gives the block back where it came from.
    static void* operator new(std::size_t size, ObjectPool& pool) { return pool.allocate(size); }
    static void operator delete(void* block, ObjectPool&) noexcept { ObjectPool::release(block); }
    static void* operator new(std::size_t size) { return ObjectPool::allocateUnpooled(size); }
    static void operator delete(void* block) noexcept { ObjectPool::release(block); }
    // Blocks are aligned to ObjectPool::kAlignment: a component that needs more does not compile.
    static void* operator new(std::size_t, std::align_val_t) = delete;
    static void* operator new(std::size_t, std::align_val_t, ObjectPool&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    Log& log() const;

    // The registered type of this component (null if its type was never registered).
    const TypeInfo* typeInfo() const;
    std::string_view typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Calls the registered handler `method` after `delaySeconds` of scaled time.
    void Invoke(std::string_view method, float delaySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Starts a timed routine owned by this component; it stops when the object is deactivated or
    // destroyed, not when only this component is disabled.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    const LifeToken& lifeToken() const;
    bool awakened() const { return awakened_; }
    bool started() const { return started_; }
    // TriggerHook bits (engine/reflect/TypeRegistry.h) of the hooks its type overrides; all of
    // them for a type that was never registered.
    unsigned triggerHooks() const { return triggerHooks_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend class DelayedCalls;
    friend class EngineModule;

    GameObject* owner_ = nullptr;
    // Its registered type, once known: set by whoever made it from the type's table, else found
    // by the first question (the engine asks as the component is added).
    mutable const TypeInfo* type_ = nullptr;
    LifeTokenSlot life_;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool destroyRequested_ = false;
    // Set for good once a routine or a delayed call names it, so that destroying one of the many
    // components that never had either asks neither list.
    bool hadRoutines_ = false;
    bool hadDelayedCalls_ = false;
    bool heldByModule_ = false;  // see EngineModule::noteHeld
    unsigned frameHooks_ = 7u;  // FrameHook bits of its registered type; all for unregistered types
    unsigned triggerHooks_ = 7u;  // TriggerHook bits, the same way
};

// Marks components written as game behaviour (scripts), as opposed to engine data components.
class Behaviour : public Component {};

}  // namespace mr

// GetComponent<T> is defined at the end of GameObject.h.
#include "engine/core/GameObject.h"
