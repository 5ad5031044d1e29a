// Replacing the active scene: build the new one, unload the old one, activate, notify.
#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"

namespace mr {

bool Engine::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= scenes_.sceneCountInBuildSettings()) {
        log_.error("Scene: no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    return performLoad(buildIndex);
}

void Engine::processSceneRequests() {
    if (scenes_.requests_.empty()) return;
    // Requests complete in the order they were made, so the last one decides the active scene:
    // one that is still loading holds back every request behind it. Requests made while loading
    // (from Awake or the loaded notification) wait for the next frame, after these.
    std::vector<Scenes::Request> requests;
    requests.swap(scenes_.requests_);
    std::vector<Scenes::Request> waiting;
    for (auto& r : requests) {
        if (r.operation && r.framesLeft > 0) {
            --r.framesLeft;
            r.operation->setProgress(0.5f);
            waiting.push_back(std::move(r));
            continue;
        }
        if (!waiting.empty() || (r.operation && !r.operation->allowSceneActivation)) {
            if (r.operation) r.operation->setProgress(0.9f);
            waiting.push_back(std::move(r));
            continue;
        }
        performLoad(r.index);
        if (r.operation) r.operation->complete();
    }
    scenes_.requests_.insert(scenes_.requests_.begin(), std::make_move_iterator(waiting.begin()),
                             std::make_move_iterator(waiting.end()));
}

void Engine::unloadScene(int handle) {
    for (const auto& o : objects_) {
        if (!o->parent_ && o->sceneHandle_ == handle && !o->destroyRequested_) Destroy(*o);
    }
    processDestroyQueue();
}

bool Engine::performLoad(int buildIndex) {
    const SceneEntry& entry = scenes_.build_[static_cast<std::size_t>(buildIndex)];
    const int handle = nextSceneHandle_++;

    // Build first, inactive, so a scene that fails to build leaves the current one running.
    const std::size_t firstNew = objects_.size();
    building_ = true;
    buildingHandle_ = handle;
    bool ok = false;
    try {
        ok = entry.build && entry.build(*this);
    } catch (const std::exception& e) {
        log_.error("Scene '" + entry.name + "': " + e.what());
        ok = false;
    }
    building_ = false;
    if (!ok) {
        for (std::size_t i = firstNew; i < objects_.size(); ++i) markDestroyed(*objects_[i]);
        removeDeadObjects();
        log_.error("Scene '" + entry.name + "' could not be loaded; staying in '" + scenes_.active_.name + "'");
        return false;
    }

    std::vector<GameObject*> fresh;
    for (std::size_t i = firstNew; i < objects_.size(); ++i) fresh.push_back(objects_[i].get());

    unloadScene(scenes_.active_.handle);
    scenes_.active_ = Scene{entry.name, buildIndex, handle};

    // Activation pass: objects in file order, each with its children.
    for (GameObject* o : fresh) o->live_ = true;
    for (GameObject* o : fresh) {
        if (!o->parent_) refreshActive(*o);
    }
    // Listeners may add or remove listeners while being told.
    for (std::size_t i = 0; i < scenes_.listeners_.size(); ++i) {
        if (auto fn = scenes_.listeners_[i].fn) {
            try {
                fn(scenes_.active_);
            } catch (const AssertionFailure&) {
                throw;
            } catch (const std::exception& e) {
                log_.error("Scene '" + entry.name + "': a scene-loaded listener threw: " + e.what() + "; the others are still told");
            }
        }
    }
    std::erase_if(scenes_.listeners_, [](const auto& l) { return !l.fn; });
    return true;
}

}  // namespace mr
