/*
 * Queues scene loads and keeps the scene-loaded listeners; the loading itself is done by Engine,
 * which takes requests_ and calls listeners_ directly. A request is checked against the build
 * list, then either joins the last queued request or is appended. Requests are handled in order,
 * so the last one decides the active scene.
 */
#include "engine/core/Scenes.h"

#include "engine/core/AsyncOperation.h"

namespace mr {

int Scenes::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i) {
        if (build_[i].name == name) return static_cast<int>(i);
    }
    // The range checks in LoadScene and LoadSceneAsync reject -1, so an unknown name fails like a
    // bad index.
    return -1;
}

Scenes::Request* Scenes::findRequest(int buildIndex) {
    for (auto& r : requests_) {
        if (r.index == buildIndex) return &r;
    }
    return nullptr;
}

const Scenes::Request* Scenes::findRequest(int buildIndex) const {
    return const_cast<Scenes*>(this)->findRequest(buildIndex);
}

Scenes::Request* Scenes::lastRequestFor(int buildIndex) {
    // With 1 and 2 queued, a new request for 1 does not join the first: it is appended, and scene
    // 1 ends up active.
    return !requests_.empty() && requests_.back().index == buildIndex ? &requests_.back() : nullptr;
}

bool Scenes::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return false;
    if (Request* pending = lastRequestFor(buildIndex)) {
        // Due now; an asynchronous load its caller holds back stays held (and so would anything
        // requested behind it).
        pending->framesLeft = 0;
        return true;
    }
    requests_.push_back(Request{buildIndex, nullptr, 0});
    return true;
}

bool Scenes::LoadScene(std::string_view name) { return LoadScene(indexOf(name)); }

std::shared_ptr<AsyncOperation> Scenes::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return nullptr;
    if (Request* pending = lastRequestFor(buildIndex)) {
        // The joined request was an immediate one; it gains an operation for this caller to
        // follow.
        if (!pending->operation) pending->operation = std::make_shared<AsyncOperation>();
        return pending->operation;
    }
    auto op = std::make_shared<AsyncOperation>();
    // One frame left means the first pass only counts down to 0, and a later pass performs the
    // load.
    requests_.push_back(Request{buildIndex, op, 1});
    return op;
}

std::shared_ptr<AsyncOperation> Scenes::LoadSceneAsync(std::string_view name) { return LoadSceneAsync(indexOf(name)); }

std::uint64_t Scenes::addSceneLoaded(LoadedListener listener) {
    const std::uint64_t id = nextListener_++;
    listeners_.push_back(Listener{id, std::move(listener)});
    return id;
}

void Scenes::removeSceneLoaded(std::uint64_t id) {
    for (auto& l : listeners_) {
        // Emptied, not erased, because performLoad may be walking the list by index; it erases the
        // empty entries after telling everyone.
        if (l.id == id) l.fn = nullptr;
    }
}

}  // namespace mr
