#pragma once
// Owns a running game: its objects, scenes, time, routines, delayed calls, modules and services,
// and the one function that runs a frame in order.
#include "engine/core/AsyncOperation.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/EngineModule.h"
#include "engine/core/EngineSlots.h"
#include "engine/core/FrameTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/RandomSource.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scenes.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/reflect/FrameHooks.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace mr {

class Preferences;
class PrefabMakers;
class StaticRegistry;
class TypeRegistry;

struct EngineOptions {
    bool consoleLog = true;
    // Where preferences and the log file live; empty keeps preferences in memory (unit tests).
    std::filesystem::path dataDir;
    // Lines the log's in-memory capture keeps.
    std::size_t logCaptureLimit = Log::kCaptureLimit;
    // Names the log file in the data folder ("<productName>.log"); the app gives its own name.
    std::string productName = "engine";
    // Seed of the random draws; empty: a fresh one.
    std::optional<std::uint64_t> seed;
    // The least level of the lines the console shows (the file and the capture keep every line).
    LogLevel consoleLevel = LogLevel::Info;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    // Where its objects and components live (ObjectPool.h).
    ObjectPool& objectPool() { return *pool_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RandomSource& random() { return random_; }
    Scenes& scenes() { return scenes_; }
    TypeRegistry& types() { return *types_; }
    const TypeRegistry& types() const { return *types_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayed_; }
    Screen& screen() { return screen_; }
    // Static state by class and field name (Time, Screen, and what the game adds).
    StaticRegistry& statics() { return *statics_; }
    Preferences& prefs() { return *prefs_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    void setPreferences(std::unique_ptr<Preferences> prefs);
    // Makers of templates that come from data rather than files (PrefabMakers.h); the build list
    // installed after they are added hands them to its prefab library.
    PrefabMakers& prefabMakers() { return *prefabMakers_; }
    std::shared_ptr<const PrefabMakers> prefabMakersShared() const { return prefabMakers_; }

    // Objects. While a scene is being built, new objects wait for the scene's activation pass;
    // otherwise they join the active scene at once.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Destruction takes effect at the end of the frame (with OnDisable and OnDestroy).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    // Grows whenever a component or object may have changed whether it is active, enabled,
    // started, destroyed or carries frame hooks: equal counts mean none of that happened since.
    std::uint64_t liveChangeCount() const { return liveChanges_; }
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
        moduleLookups_.clear();
        orderModules();
        return ref;
    }
    // The modules `phase` runs, in the order it runs them (asked by every phase of every frame).
    const std::vector<EngineModule*>& modulesIn(FramePhase phase) const { return phaseModules_[static_cast<std::size_t>(phase)]; }
    // The first module that is a T, or null. Components ask for their module every frame: an
    // answer is kept per type (until the next module joins), so only the first question pays for
    // the dynamic_casts. Main thread only: SDK callbacks reach the frame loop through the
    // main-thread queue before they look anything up.
    template <class T>
    T* findModule() const {
        const std::type_info* key = &typeid(T);
        for (const ModuleLookup& known : moduleLookups_) {
            if (known.type == key) return static_cast<T*>(known.module);
        }
        T* found = nullptr;
        for (const auto& m : modules_) {
            if ((found = dynamic_cast<T*>(m.get()))) break;
        }
        moduleLookups_.push_back({key, found});
        return found;
    }

    // What a layer keeps one of per engine outside the frame (EngineSlots.h).
    EngineSlots& slots() { return slots_; }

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

    // Counts changes to which components objects carry and which children they hold (a
    // component added or destroyed, an object created under a parent, destroyed or re-parented).
    // Something that keeps components it found on objects may use them as long as this stands
    // still.
    std::uint64_t structureCount() const { return structureCount_; }

    // Lifecycle plumbing for GameObject and Component.
    void structureChanged() { ++structureCount_; }
    void componentAdded(Component& component);
    void componentEnabledChanged(Component& component);
    void refreshActive(GameObject& object);

private:
    // Inlined into frame(): a call for each of the thirteen phases cost more than most phases do.
    [[gnu::always_inline]] inline void runStep(FramePhase phase);
    void orderModules();
    void runPendingStarts();
    void collectLive(std::vector<Component*>& out, FrameHook hook) const;
    const std::vector<Component*>& livePass(FrameHook hook);
    template <class Fn>
    void forEachLive(FrameHook hook, std::string_view hookName, Fn&& fn);
    static constexpr std::size_t hookSlot(FrameHook hook) {
        return hook == kFixedUpdateHook ? 0 : hook == kUpdateHook ? 1 : 2;
    }
    void enableHooks(Component& c);
    void disableHooks(Component& c);
    bool computeActive(const GameObject& o) const;
    void setActiveInHierarchy(GameObject& o, bool active);
    void markDestroyed(GameObject& o);
    void markTree(GameObject& o);
    void destroyTree(GameObject& o);
    void destroySubtree(GameObject& o);
    void beginTeardown(GameObject& o);
    void endTeardown(GameObject& o);
    void finalizeComponent(Component& c);
    void processDestroyQueue();
    void processSceneRequests();
    bool performLoad(int buildIndex);
    void unloadScene(int handle);
    void removeDeadObjects();

    // First, so it goes last: everything below may hold objects or components it gave memory to.
    ObjectPoolHandle pool_;
    Log log_;
    Time time_;
    RandomSource random_;
    Scenes scenes_;
    // Behind pointers so that what includes the engine does not compile the reflection builder
    // and its JSON codec: the files that register types or statics include their headers.
    std::unique_ptr<TypeRegistry> types_;
    MainThreadQueue mainThread_;
    RoutineScheduler routines_;
    DelayedCalls delayed_;
    Screen screen_;
    std::unique_ptr<StaticRegistry> statics_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Preferences> prefs_;
    std::shared_ptr<PrefabMakers> prefabMakers_;
    std::unique_ptr<FrameClock> clock_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    struct ModuleLookup {
        const std::type_info* type;
        void* module;  // the T* findModule<T> found, or null
    };
    mutable std::vector<ModuleLookup> moduleLookups_;
    // After the modules, so it goes before them: what it holds may still talk to a module.
    EngineSlots slots_;
    // The modules told of every destroyed component, in the order of modules_; those that hear
    // only of what they held are told only when the component is marked so (EngineModule.h).
    std::vector<EngineModule*> destroyListeners_;
    // modules_ sorted into the frame table's phases: index by FramePhase.
    std::array<std::vector<EngineModule*>, kFramePhaseCount> phaseModules_;
    std::vector<std::unique_ptr<GameObject>> objects_;

    // Components waiting for Start. A component destroyed before its turn is taken out by
    // finalizeComponent (every destroyed component passes there before it is deleted), so the
    // queue holds plain pointers and watching a component costs nothing until then.
    std::vector<Component*> startQueue_;
    std::vector<Component*> startScratch_;
    // By frame hook (FixedUpdate, Update, LateUpdate: see hookSlot), the components of
    // objects_ that have it, in object and component order: the passes skip the many that have
    // none (model parts, UI). Rebuilt after a component is added or removed or objects are.
    mutable std::array<std::vector<Component*>, 3> hooked_;
    // What each frame pass calls, as of liveChanges_ when it was collected: a steady race calls
    // the same components frame after frame.
    struct LivePass {
        std::vector<Component*> components;
        std::uint64_t seen = ~std::uint64_t{0};
    };
    std::array<LivePass, 3> livePasses_;
    mutable bool hookedStale_ = true;
    std::uint64_t liveChanges_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponents_;
    // A component was added to an object already marked for destruction since the destroy
    // queue last ran: the teardown marks components again rather than trusting Destroy's marks.
    bool addedToDoomed_ = false;
    bool building_ = false;
    int buildingHandle_ = 0;
    int nextSceneHandle_ = 1;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    std::uint64_t structureCount_ = 0;
};

}  // namespace mr
