#pragma once
// A quiet engine with the component types a test layer installs, whose build list is made of
// scene texts given by the test, and a runner at 60 frames per second. Scene texts go through the
// same loader as the asset files, so missing references are reported as the game would report
// them.
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mr {
class PrefabLibrary;
}

namespace mr::test {

struct SceneText {
    std::string name;
    std::string json;
};

// Registers a layer's component types with a fresh engine.
using InstallTypes = std::function<void(Engine&)>;

class SceneRig {
public:
    // Loads scene 0 at once; throws if it does not load. Scene texts may name the prefabs of
    // `prefabs` (none when null).
    SceneRig(std::vector<SceneText> scenes, const InstallTypes& install, EngineOptions options = quietOptions(),
             std::shared_ptr<PrefabLibrary> prefabs = nullptr);

    static EngineOptions quietOptions() {
        EngineOptions o;
        o.consoleLog = false;
        return o;
    }

    Engine& engine() { return *engine_; }
    HeadlessRunner& runner() { return runner_; }
    void step(std::int64_t frames = 1) { runner_.step(frames); }
    std::int64_t advance(double seconds) { return runner_.advance(seconds); }

    GameObject& object(const std::string& path) const;
    template <class T>
    T& get(const std::string& path) const {
        T* c = object(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    bool active(const std::string& path) const { return object(path).activeInHierarchy(); }
    const std::string& sceneName() const { return engine_->scenes().GetActiveScene().name; }
    // Whether a log line written since the rig was made contains `text`.
    bool logged(const std::string& text) const { return engine_->log().contains(text); }
    std::vector<std::string> errors() const;

private:
    std::unique_ptr<Engine> engine_;
    HeadlessRunner runner_;
    std::vector<SceneText> scenes_;
    std::shared_ptr<PrefabLibrary> prefabs_;
};

// Loads `json` as a scene of a fresh engine with `install`'s types and returns the loader's error
// (empty if the scene loaded).
std::string sceneLoadError(const std::string& json, const InstallTypes& install);

}  // namespace mr::test
