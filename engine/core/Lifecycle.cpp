// Activation, enabling and destruction of objects and components, with their hooks.
#include "engine/core/Engine.h"
#include "engine/core/HookGuard.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace mr {

// The parent's stored flag is read, not recomputed, so a parent must be refreshed before its
// children. An object whose scene is not yet live counts as inactive whatever its own flag says.
bool Engine::computeActive(const GameObject& o) const {
    return o.live_ && o.activeSelf_ && !o.destroyRequested_ && (!o.parent_ || o.parent_->activeInHierarchy_);
}

void Engine::enableHooks(Component& c) {
    GameObject& o = *c.owner_;
    if (!c.awakened_) {
        // Set before the call, so Awake runs at most once even if it throws or leads back into
        // this method.
        c.awakened_ = true;
        guardHook(c, "Awake", [&] { c.Awake(); });
    }
    if (!o.activeInHierarchy_ || c.destroyRequested_) return;  // Awake may have deactivated it
    // Checked again after Awake, because a nested call may already have enabled the component. The
    // flag pairs each OnEnable with one OnDisable.
    if (c.enabled_ && !c.onEnableCalled_) {
        c.onEnableCalled_ = true;
        guardHook(c, "OnEnable", [&] { c.OnEnable(); });
        // A component that is disabled and enabled again before it starts must not enter the queue
        // twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
    }
}

void Engine::disableHooks(Component& c) {
    if (!c.onEnableCalled_) return;
    // Cleared before the hook, so a nested disable returns at once and OnDisable runs once per
    // OnEnable.
    c.onEnableCalled_ = false;
    guardHook(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::setActiveInHierarchy(GameObject& o, bool active) {
    ++liveChanges_;
    // Stored before any hook runs: hooks see the new state, and a nested change is noticed by
    // comparing this flag with the requested one.
    o.activeInHierarchy_ = active;
    // Hooks may add components: walk by index.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // A component marked for destruction is no longer enabled, but it still gets the OnDisable
        // that it is owed.
        if (c.destroyRequested_ && active) continue;
        if (active) {
            if (!o.activeInHierarchy_) break;  // an earlier hook deactivated the object again
            enableHooks(c);
        } else {
            if (o.activeInHierarchy_) break;
            disableHooks(c);
        }
    }
    if (!active) routines_.stopOwnedBy(o);
    if (o.activeInHierarchy_ != active) return;  // a hook flipped it back; that call handled the children
    // A child whose own flag is off computes to inactive both before and after, so refreshActive
    // leaves it and everything below it alone.
    for (std::size_t i = 0; i < o.children_.size(); ++i) refreshActive(*o.children_[i]);
}

void Engine::refreshActive(GameObject& o) {
    const bool active = computeActive(o);
    if (active == o.activeInHierarchy_) return;
    setActiveInHierarchy(o, active);
}

void Engine::componentAdded(Component& c) {
    ++structureCount_;
    if (c.owner_->destroyRequested_) addedToDoomed_ = true;
    if (const TypeInfo* type = c.typeInfo()) {
        c.frameHooks_ = type->frameHooks;
        c.triggerHooks_ = type->triggerHooks;
    }
    if (c.frameHooks_ != 0) {
        hookedStale_ = true;
        ++liveChanges_;
    }
    if (c.owner_->activeInHierarchy_) enableHooks(c);
}

void Engine::componentEnabledChanged(Component& c) {
    ++liveChanges_;
    // Nothing is lost by returning on an inactive object, since enableHooks reads enabled_ when
    // the object is activated.
    if (!c.owner_->activeInHierarchy_ || c.destroyRequested_) return;
    if (c.enabled_) {
        enableHooks(c);
    } else {
        disableHooks(c);
    }
}

void Engine::markDestroyed(GameObject& o) {
    ++structureCount_;
    ++liveChanges_;
    markTree(o);
}

void Engine::markTree(GameObject& o) {
    o.destroyRequested_ = true;
    for (auto& c : o.components_) c->destroyRequested_ = true;
    // Most objects of a scene are leaves: they are marked here rather than by a call each.
    for (GameObject* child : o.children_) {
        if (!child->children_.empty()) {
            markTree(*child);
            continue;
        }
        child->destroyRequested_ = true;
        for (auto& c : child->components_) c->destroyRequested_ = true;
    }
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    // Hooks run at the end of the frame; until then the object is skipped by every pass.
    markDestroyed(object);
    destroyQueue_.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    ++structureCount_;
    ++liveChanges_;
    component.destroyRequested_ = true;
    destroyComponents_.push_back(&component);
}

inline void Engine::finalizeComponent(Component& c) {
    if (c.startQueued_) {
        c.startQueued_ = false;
        for (auto* queue : {&startQueue_, &startScratch_}) std::replace(queue->begin(), queue->end(), &c, static_cast<Component*>(nullptr));
    }
    disableHooks(c);
    if (c.awakened_) guardHook(c, "OnDestroy", [&] { c.OnDestroy(); });
    if (c.hadRoutines_) routines_.stopOwnedBy(c);
    if (c.hadDelayedCalls_) delayed_.cancel(c);
    if (c.heldByModule_) {
        for (auto& m : modules_) m->componentDestroyed(c);
    } else {
        for (EngineModule* m : destroyListeners_) m->componentDestroyed(c);
    }
}

void Engine::destroyTree(GameObject& o) {
    ++liveChanges_;
    ++structureCount_;
    destroySubtree(o);
}

inline void Engine::beginTeardown(GameObject& o) {
    // Disable first (children after their parent), then destroy, then forget.
    if (o.activeInHierarchy_) {
        o.activeInHierarchy_ = false;
        for (std::size_t i = 0; i < o.components_.size(); ++i) disableHooks(*o.components_[i]);
        routines_.stopOwnedBy(o);
    }
    // Destroy marked the tree already: only an object that joined it since (created or
    // re-parented under it) or a component added to it since is still unmarked.
    const bool unmarked = !o.destroyRequested_ || addedToDoomed_;
    o.destroyRequested_ = true;
    if (unmarked) {
        for (auto& c : o.components_) c->destroyRequested_ = true;
    }
}

inline void Engine::endTeardown(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) finalizeComponent(*o.components_[i]);
    o.live_ = false;
}

void Engine::destroySubtree(GameObject& o) {
    beginTeardown(o);
    // By index and read afresh: hooks may add children. Leaves, most of a scene, are torn down
    // here rather than by a call each.
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        GameObject& child = *o.children_[i];
        if (!child.children_.empty()) {
            destroySubtree(child);
            continue;
        }
        beginTeardown(child);
        if (!child.children_.empty()) {  // a hook gave it children after all
            for (std::size_t k = 0; k < child.children_.size(); ++k) destroySubtree(*child.children_[k]);
        }
        endTeardown(child);
    }
    endTeardown(o);
}

void Engine::processDestroyQueue() {
    while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
        std::vector<Component*> comps;
        comps.swap(destroyComponents_);
        ++structureCount_;
        for (Component* c : comps) {
            finalizeComponent(*c);
            auto& list = c->owner_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
            hookedStale_ = true;
            ++liveChanges_;  // no pass may keep a component that is gone
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        for (GameObject* o : objs) destroyTree(*o);
        for (GameObject* o : objs) {
            if (GameObject* p = o->parent_; p && !p->destroyRequested_) {
                p->children_.erase(std::remove(p->children_.begin(), p->children_.end(), o), p->children_.end());
                o->parent_ = nullptr;
                o->transform_.parentChanged();
            }
        }
        removeDeadObjects();
    }
    // Every object marked for destruction is gone now.
    addedToDoomed_ = false;
}

void Engine::removeDeadObjects() {
    const auto dead = [](const std::unique_ptr<GameObject>& o) { return o->destroyRequested_ && !o->live_; };
    const auto firstDead = std::find_if(objects_.begin(), objects_.end(), dead);
    if (firstDead == objects_.end()) return;
    // Tokens expire before any object goes, so weak references see the destruction.
    for (auto it = firstDead; it != objects_.end(); ++it) {
        if (!dead(*it)) continue;
        GameObject& o = **it;
        o.life_.end();
        if (o.componentTokens_) {
            for (auto& c : o.components_) c->life_.end();
        }
    }
    // The dead go in order where they stand, the others closing up behind them: no list of the
    // dead, and no temporary buffer (a scene's worth of one, freed at once, has the heap sort
    // every small block freed before it).
    auto kept = firstDead;
    for (auto it = firstDead; it != objects_.end(); ++it) {
        if (dead(*it)) {
            it->reset();
        } else {
            *kept++ = std::move(*it);
        }
    }
    objects_.erase(kept, objects_.end());
    hookedStale_ = true;
    ++liveChanges_;
}

}  // namespace mr
