/*
 * Builds the engine's services, creates and finds objects, and drives the frame. A frame begins
 * its time, then takes the phases of kFrameOrder through runStep, which calls component hooks,
 * modules or queues. Hook passes work from cached component lists that stay valid while
 * liveChanges_ stands still, so code that changes whether a component is live must move that
 * count. Joining a module rebuilds the per-phase module lists. On teardown, objects go before
 * modules because their hooks may still call them.
 */
#include "engine/core/Engine.h"

#include "engine/core/HookGuard.h"

#include "engine/modules/StandardModules.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/OpenPreferences.h"
#include "engine/reflect/StaticState.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/PrefabMakers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace mr {

Engine::Engine(EngineOptions options)
    : log_(options.consoleLog, options.logCaptureLimit),
      random_(options.seed),
      types_(std::make_unique<TypeRegistry>()),
      mainThread_(log_),
      routines_(time_, log_),
      delayed_(time_, log_),
      statics_(std::make_unique<StaticRegistry>(time_, screen_)),
      dataDir_(options.dataDir),
      prefabMakers_(std::make_shared<PrefabMakers>()),
      clock_(std::make_unique<FixedFrameClock>()) {
    log_.setConsoleLevel(options.consoleLevel);
    if (dataDir_.empty()) {
        prefs_ = std::make_unique<MemoryPreferences>();
    } else {
        // openPreferences reports an unusable directory itself; the log file just follows it.
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        // The error-code overloads keep a bad folder from throwing; without a directory the log
        // simply gets no file.
        if (std::filesystem::is_directory(dataDir_, ec)) log_.attachFile(dataDir_ / (options.productName + ".log"));
        prefs_ = openPreferences(dataDir_, log_);
    }
    installStandardModules(*this);
}

Engine::~Engine() {
    tearingDown_ = true;
    // Objects go first, with their hooks, while the modules they talk to still exist.
    for (const auto& o : objects_) {
        if (!o->parent_ && !o->destroyRequested_) Destroy(*o);
    }
    processDestroyQueue();
    routines_.stopAll();
    objects_.clear();
    // Lookups and listeners hold plain pointers into modules_, so they are emptied before the
    // modules are deleted.
    moduleLookups_.clear();
    destroyListeners_.clear();
    modules_.clear();
}

void Engine::setPreferences(std::unique_ptr<Preferences> prefs) {
    // Null keeps the current store, since prefs() dereferences it unchecked. A replaced store is
    // destroyed here, so references to it must not be kept.
    if (prefs) prefs_ = std::move(prefs);
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> made(new (*pool_) GameObject(*this, std::move(name)));
    objects_.push_back(std::move(made));
    GameObject& o = *objects_.back();
    // These are the values for a root. A parent overrides both below: a child made under a
    // persistent object is persistent too, and one under a parent that is not yet live waits with
    // it.
    if (building_) {
        o.sceneHandle_ = buildingHandle_;
    } else {
        o.sceneHandle_ = scenes_.active_.handle;
        o.live_ = true;
    }
    if (parent) {
        ++structureCount_;
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.sceneHandle_ = parent->sceneHandle_;
        o.live_ = parent->live_;
    }
    // Computed last, once the parent link, scene handle and live_ are settled.
    o.activeInHierarchy_ = computeActive(o);
    return o;
}

// Moves the whole tree from its root, so passing a child also carries its parent and siblings
// over.
void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = object.root();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->sceneHandle_ = Scenes::kPersistentScene;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
}

// For "Car/Wheel/Rim", first is "Car" and findChild gets "Wheel/Rim". If one root of that name
// lacks the rest, the next is tried. Inactive objects match too, unlike those marked for
// destruction.
GameObject* Engine::findByPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& o : objects_) {
        if (o->parent_ || o->destroyRequested_ || o->name_ != first) continue;
        if (rest.empty()) return o.get();
        if (GameObject* found = o->findChild(rest)) return found;
    }
    return nullptr;
}

void Engine::collectLive(std::vector<Component*>& out, FrameHook hook) const {
    if (hookedStale_) {
        for (std::size_t h = 0; h < hooked_.size(); ++h) {
            hooked_[h].clear();
            for (const auto& o : objects_) {
                for (const auto& c : o->components_) {
                    // Slot h stands for bit h of frameHooks_, so hookSlot must agree with the bit
                    // positions of the hook constants.
                    if (c->frameHooks_ & (1u << h)) hooked_[h].push_back(c.get());
                }
            }
        }
        hookedStale_ = false;
    }
    out.clear();
    for (Component* c : hooked_[hookSlot(hook)]) {
        const GameObject& o = *c->owner_;
        if (o.activeInHierarchy_ && !o.destroyRequested_ && c->enabled_ && c->started_ && !c->destroyRequested_) out.push_back(c);
    }
}

const std::vector<Component*>& Engine::livePass(FrameHook hook) {
    LivePass& pass = livePasses_[hookSlot(hook)];
    // A rebuild for one hook clears hookedStale_ for the others as well. Whatever sets that flag
    // must therefore also move liveChanges_, or the other passes would keep their old lists.
    if (pass.seen != liveChanges_ || hookedStale_) {
        collectLive(pass.components, hook);
        pass.seen = liveChanges_;
    }
    return pass.components;
}

template <class Fn>
void Engine::forEachLive(FrameHook hook, std::string_view hookName, Fn&& fn) {
    // What a pass deactivates, disables or destroys is skipped for the rest of it. Each of those
    // moves the live-change count, so while it stands every component collected is live still
    // and only one number is read for it (most passes change nothing).
    const std::vector<Component*>& live = livePass(hook);
    const std::uint64_t collected = liveChanges_;
    for (Component* c : live) {
        // Suppose the second of five components disables the fifth: the count moves, the third and
        // fourth are tested and still run, and the fifth is skipped. Components enabled meanwhile
        // are not in this list.
        if (liveChanges_ == collected || (c->enabled_ && !c->destroyRequested_ && c->owner_->activeInHierarchy_))
            guardHook(*c, hookName, [&] { fn(*c); });
    }
}

namespace {

// The frame, in order. Objects destroyed or deactivated during a pass are skipped for the rest of
// it; what a pass enables starts in the next Start phase. Engine::frame runs this order unrolled
// at compile time and frameTable() lists it, so the two cannot drift apart.
constexpr std::array<FramePhase, kFramePhaseCount> kFrameOrder{
    FramePhase::MainThreadQueue, FramePhase::Starts,       FramePhase::FixedSteps, FramePhase::Input,         FramePhase::StartsOfEnabled,
    FramePhase::Update,          FramePhase::DelayedCalls, FramePhase::Routines,   FramePhase::AfterRoutines, FramePhase::LateUpdate,
    FramePhase::Destruction,     FramePhase::SceneChanges, FramePhase::EndOfFrame,
};

struct PhaseText {
    std::string_view name;
    std::vector<std::string_view> modules;
};

// By phase, as kFrameOrder names them.
const std::array<PhaseText, kFramePhaseCount>& phaseTexts() {
    // Rows pair with kFrameOrder by position alone, so reordering one means reordering the other.
    // A row left out still compiles and leaves an empty one at the end. Module names must equal
    // what name() returns.
    static const std::array<PhaseText, kFramePhaseCount> texts = {{
        {"main-thread queue", {}},
        {"Start", {}},
        {"fixed steps: FixedUpdate, then", {"physics", "physics 2D"}},
        {"input and clicks", {"input"}},
        {"Start of what was enabled since", {}},
        {"Update", {}},
        {"delayed calls", {}},
        {"routines", {}},
        {"after routines", {"tweens", "animators", "audio"}},
        {"LateUpdate", {}},
        {"destruction", {}},
        {"scene changes", {}},
        {"end of frame", {"sdk"}},
    }};
    return texts;
}

}  // namespace

const std::vector<FrameStep>& frameTable() {
    static const std::vector<FrameStep> table = [] {
        std::vector<FrameStep> steps;
        for (std::size_t i = 0; i < kFrameOrder.size(); ++i) {
            const PhaseText& text = phaseTexts()[i];
            steps.push_back({kFrameOrder[i], text.name, text.modules});
        }
        return steps;
    }();
    return table;
}

void Engine::runStep(FramePhase phase) {
    // This refers to the list itself, which orderModules rewrites, so a module must not be added
    // from inside the module loops below.
    const std::vector<EngineModule*>& modules = modulesIn(phase);
    switch (phase) {
    case FramePhase::MainThreadQueue: mainThread_.drain(); break;
    case FramePhase::Starts:
    case FramePhase::StartsOfEnabled:
        // A component enabled in a fixed step starts in the second of these phases and can get
        // Update in the same frame; one enabled during Update waits for the next frame.
        if (!startQueue_.empty()) runPendingStarts();
        break;
    case FramePhase::FixedSteps:
        // May run no step or several in a frame. The live list is asked for again in each step, so
        // what one step disables is left out of the next.
        while (time_.beginFixedStep()) {
            forEachLive(kFixedUpdateHook, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
            for (EngineModule* m : modules) m->fixedStep(Time::kFixedDeltaTime);
            time_.endFixedStep();
        }
        break;
    case FramePhase::Input:
        for (EngineModule* m : modules) m->beforeUpdate();
        break;
    case FramePhase::Update: forEachLive(kUpdateHook, "Update", [](Component& c) { c.Update(); }); break;
    // The phases below have nothing to do on most frames: asked here, not in a call.
    case FramePhase::DelayedCalls:
        // count() includes cancelled calls, so tick still runs to clear them out.
        if (delayed_.count() != 0) delayed_.tick();
        break;
    case FramePhase::Routines: routines_.tick(); break;
    case FramePhase::AfterRoutines:
        for (EngineModule* m : modules) m->afterRoutines(time_.deltaTime(), time_.unscaledDeltaTime());
        break;
    case FramePhase::LateUpdate: forEachLive(kLateUpdateHook, "LateUpdate", [](Component& c) { c.LateUpdate(); }); break;
    case FramePhase::Destruction:
        if (!destroyQueue_.empty() || !destroyComponents_.empty()) processDestroyQueue();
        break;
    case FramePhase::SceneChanges:
        if (!scenes_.requests_.empty()) processSceneRequests();
        break;
    case FramePhase::EndOfFrame:
        for (EngineModule* m : modules) m->endFrame();
        break;
    }
}

void Engine::frame(double realDeltaSeconds) {
    time_.beginFrame(realDeltaSeconds);
    // Each phase a constant: the switch in runStep folds away and the frame is straight-line code.
    [this]<std::size_t... I>(std::index_sequence<I...>) { (runStep(kFrameOrder[I]), ...); }
    (std::make_index_sequence<kFrameOrder.size()>{});
}

// Rebuilds the lists from scratch. The table's order beats the joining order: "physics" runs
// before "physics 2D" even if it was added later. A named module gets just the calls of phases
// that name it, so "tweens" has afterRoutines run but not endFrame.
void Engine::orderModules() {
    destroyListeners_.clear();
    for (const auto& m : modules_) {
        if (!m->hearsOnlyOfHeld()) destroyListeners_.push_back(m.get());
    }
    const std::vector<FrameStep>& table = frameTable();
    std::vector<const EngineModule*> named;
    for (auto& list : phaseModules_) list.clear();
    for (const FrameStep& step : table) {
        auto& list = phaseModules_[static_cast<std::size_t>(step.phase)];
        for (std::string_view want : step.modules) {
            for (const auto& m : modules_) {
                if (m->name() == want) {
                    list.push_back(m.get());
                    named.push_back(m.get());
                }
            }
        }
    }
    // Modules the table does not name run after the named ones wherever modules run.
    for (const auto& m : modules_) {
        if (std::find(named.begin(), named.end(), m.get()) != named.end()) continue;
        // These are the phases in which runStep calls modules; a new one that does so must be
        // added here.
        for (FramePhase phase : {FramePhase::FixedSteps, FramePhase::Input, FramePhase::AfterRoutines, FramePhase::EndOfFrame}) {
            phaseModules_[static_cast<std::size_t>(phase)].push_back(m.get());
        }
    }
}

void Engine::runPendingStarts() {
    while (!startQueue_.empty()) {
        // Components queued by a Start go into the emptied startQueue_ and are handled in the next
        // round of this same phase, so the loop ends once no Start queues more.
        startScratch_.swap(startQueue_);
        // By index and read afresh: a Start that loads a scene finalizes components still here.
        for (std::size_t i = 0; i < startScratch_.size(); ++i) {
            Component* c = startScratch_[i];
            if (!c) continue;
            // Cleared before the checks, so a component skipped now for being disabled can be
            // queued again later.
            c->startQueued_ = false;
            if (c->started_ || !c->enabled_ || c->destroyRequested_ || !c->owner_->activeInHierarchy_) continue;
            // Set before the call, so Start is not repeated even if it fails. The count moves
            // because collectLive admits started components only; without it the cached passes
            // would miss this one.
            c->started_ = true;
            ++liveChanges_;
            guardHook(*c, "Start", [c] { c->Start(); });
        }
        startScratch_.clear();
    }
}

void Engine::setApplicationFocus(bool focused) {
    focused_ = focused;
    // Collected first, since a handler may create objects and so grow objects_ under the loop.
    // Components that are awake but not yet started are told too, and the second check leaves out
    // those an earlier handler disabled or destroyed.
    std::vector<Component*> live;
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy_ || o->destroyRequested_) continue;
        for (const auto& c : o->components_) {
            if (c->enabled_ && c->awakened_ && !c->destroyRequested_) live.push_back(c.get());
        }
    }
    for (Component* c : live) {
        if (c->enabled_ && !c->destroyRequested_ && c->owner_->activeInHierarchy_) {
            guardHook(*c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
        }
    }
}

}  // namespace mr
