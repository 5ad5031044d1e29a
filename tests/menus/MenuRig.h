#pragma once
// A quiet engine with the game's and the menus' components, whose build list is made of scene
// texts given by the test, and a runner at 60 frames per second. Scene texts go through the same
// loader as the asset files, so missing references are reported as the game would report them.
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mr::menus::test {

struct SceneText {
    std::string name;
    std::string json;
};

class MenuRig {
public:
    // Loads scene 0 at once; throws if it does not load.
    explicit MenuRig(std::vector<SceneText> scenes, EngineOptions options = quietOptions());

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
};

// Loads `json` as a scene of a fresh rig's engine and returns the loader's error (empty if the
// scene loaded).
std::string loadError(const std::string& json);

}  // namespace mr::menus::test
