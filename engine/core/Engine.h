#pragma once
// Owns a running game: its objects, scenes, time, routines, delayed calls, modules and services,
// and the one function that runs a frame in order.
#include "engine/core/AsyncOperation.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/EngineModule.h"
#include "engine/core/FrameTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scenes.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/reflect/StaticState.h"
#include "engine/reflect/TypeRegistry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

class Preferences;

struct EngineOptions {
    bool consoleLog = true;
    // Where preferences and the log file live; empty keeps preferences in memory (unit tests).
    std::filesystem::path dataDir;
    // Lines the log's in-memory capture keeps.
    std::size_t logCaptureLimit = Log::kCaptureLimit;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scenes& scenes() { return scenes_; }
    TypeRegistry& types() { return types_; }
    const TypeRegistry& types() const { return types_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayed_; }
    Screen& screen() { return screen_; }
    // Static state by class and field name (Time, Screen, and what the game adds).
    StaticRegistry& statics() { return statics_; }
    Preferences& prefs() { return *prefs_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    void setPreferences(std::unique_ptr<Preferences> prefs);

    // Objects. While a scene is being built, new objects wait for the scene's activation pass;
    // otherwise they join the active scene at once.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Destruction takes effect at the end of the frame (with OnDisable and OnDestroy).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Object names joined by '/' from a root object of any loaded scene; first match in load order.
    GameObject* findByPath(std::string_view path) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroyRequested_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (T* t = o->template GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->destroyRequested_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (const auto& c : o->components()) {
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
            }
        }
        return out;
    }

    // Hands a module to the frame; the frame table (FrameTable.h) says where it runs.
    template <class T>
    T& addModule(std::unique_ptr<T> module) {
        T& ref = *module;
        modules_.push_back(std::move(module));
        orderModules();
        return ref;
    }
    // The modules `phase` runs, in the order it runs them.
    const std::vector<EngineModule*>& modulesIn(FramePhase phase) const;
    template <class T>
    T* findModule() const {
        for (const auto& m : modules_) {
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        }
        return nullptr;
    }

    // Runs one frame of the given real length.
    void frame(double realDeltaSeconds);
    // Runs one frame of the length the frame clock gives.
    void runFrame() { frame(clock_->nextFrameSeconds()); }
    FrameClock& frameClock() { return *clock_; }
    void setFrameClock(std::unique_ptr<FrameClock> clock) { clock_ = std::move(clock); }

    // Loads a scene at once (outside a frame), as the app does at launch. False if it failed.
    bool loadSceneNow(int buildIndex);

    void setApplicationFocus(bool focused);
    bool applicationFocused() const { return focused_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Lifecycle plumbing for GameObject and Component.
    void componentAdded(Component& component);
    void componentEnabledChanged(Component& component);
    void refreshActive(GameObject& object);

private:
    void runStep(FramePhase phase);
    void orderModules();
    void runPendingStarts();
    void collectLive(std::vector<Component*>& out, unsigned hook) const;
    template <class Fn>
    void forEachLive(unsigned hook, std::string_view hookName, Fn&& fn);
    void enableHooks(Component& c);
    void disableHooks(Component& c);
    bool computeActive(const GameObject& o) const;
    void setActiveInHierarchy(GameObject& o, bool active);
    void markDestroyed(GameObject& o);
    void destroyTree(GameObject& o);
    void finalizeComponent(Component& c);
    void processDestroyQueue();
    void processSceneRequests();
    bool performLoad(int buildIndex);
    void unloadScene(int handle);
    void removeDeadObjects();

    Log log_;
    Time time_;
    Scenes scenes_;
    TypeRegistry types_;
    MainThreadQueue mainThread_;
    RoutineScheduler routines_;
    DelayedCalls delayed_;
    Screen screen_;
    StaticRegistry statics_{time_, screen_};
    std::filesystem::path dataDir_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<FrameClock> clock_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    // modules_ sorted into the frame table's phases: index by FramePhase.
    std::vector<std::vector<EngineModule*>> phaseModules_;
    std::vector<std::unique_ptr<GameObject>> objects_;

    std::vector<WeakRef<Component>> startQueue_;
    std::vector<WeakRef<Component>> startScratch_;
    std::vector<Component*> passScratch_;
    // The objects of objects_, in order, that carry a component with frame hooks: the passes
    // skip the many that carry none (model parts, UI). Rebuilt after a component is added or
    // objects are removed.
    mutable std::vector<GameObject*> hooked_;
    mutable bool hookedStale_ = true;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponents_;
    bool building_ = false;
    int buildingHandle_ = 0;
    int nextSceneHandle_ = 1;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
};

}  // namespace mr
