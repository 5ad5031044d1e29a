#pragma once
// The build list of scenes, load requests and the scene-loaded notification.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

class AsyncOperation;
class Engine;

struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;  // changes with every load, also of the same scene
    bool isValid() const { return handle != 0; }
};

// Creates a scene's objects through the engine; false (after logging why) if it could not.
using SceneBuilder = std::function<bool(Engine&)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

class Scenes {
public:
    static constexpr int kPersistentScene = -1;

    void setBuildList(std::vector<SceneEntry> entries) { build_ = std::move(entries); }
    const std::vector<SceneEntry>& buildList() const { return build_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
    int indexOf(std::string_view name) const;

    // Take effect at the end of the frame, replacing the current scene. False if unknown.
    // A request for the scene that the last request is already bringing in (requested, not
    // loaded yet) joins that request instead of loading the scene a second time: two parts of
    // the game that both move on to the same scene (a loading bar and a timer, say) must not
    // build it twice. Joining only the last request keeps "the last request decides".
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    // Completes in a later frame; null if the scene is unknown. Joins a pending request for the
    // same scene as LoadScene does, and then returns that request's operation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // True while a load of that scene is requested and not yet done.
    bool loadPending(int buildIndex) const { return findRequest(buildIndex) != nullptr; }

    const Scene& GetActiveScene() const { return active_; }

    using LoadedListener = std::function<void(const Scene&)>;
    std::uint64_t addSceneLoaded(LoadedListener listener);
    void removeSceneLoaded(std::uint64_t id);

private:
    friend class Engine;
    struct Request {
        int index;
        std::shared_ptr<AsyncOperation> operation;  // null for an immediate load
        int framesLeft;
    };
    struct Listener {
        std::uint64_t id;
        LoadedListener fn;
    };

    Request* findRequest(int buildIndex);
    Request* lastRequestFor(int buildIndex);
    const Request* findRequest(int buildIndex) const;

    std::vector<SceneEntry> build_;
    std::vector<Request> requests_;
    std::vector<Listener> listeners_;
    std::uint64_t nextListener_ = 1;
    Scene active_;
};

}  // namespace mr
