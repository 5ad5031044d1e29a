#pragma once
// A quiet engine with every component type of the app, at 60 frames per second, whose build list
// is either the game's own (assets/build.json) or scene texts given by the test. Scene texts use
// the game's prefabs, so a test scene can carry the real services object or rating dialog.
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mr::services::test {

struct SceneText {
    std::string name;
    std::string json;
};

// The game's scene file `name` with an object carrying the port spies (PortSpies.h) put first.
std::string gameSceneWithSpies(const std::string& name);

class ServicesRig {
public:
    // The game's build list; starts in the scene named `first`.
    explicit ServicesRig(const std::string& first);
    // The given scenes as the build list; starts in the first.
    explicit ServicesRig(std::vector<SceneText> scenes);

    Engine& engine() { return *engine_; }
    void step(std::int64_t frames = 1) { runner_.step(frames); }
    std::int64_t advance(double seconds) { return runner_.advance(seconds); }
    bool until(const std::function<bool()>& done, double seconds = 5.0) { return runner_.until(done, seconds); }

    GameObject& object(const std::string& path) const;
    template <class T>
    T& get(const std::string& path) const {
        T* c = object(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    bool active(const std::string& path) const { return object(path).activeInHierarchy(); }
    const std::string& sceneName() const { return engine_->scenes().GetActiveScene().name; }
    // Clicks the button at `path` as the player's click would; false if it is not clickable.
    bool click(const std::string& path);

    // Log lines written so far (from line `from` on), as written.
    std::vector<std::string> lines(std::size_t from = 0) const;
    // The lines from `from` on that contain `text`, in order.
    std::vector<std::string> linesWith(const std::string& text, std::size_t from = 0) const;
    bool logged(const std::string& text, std::size_t from = 0) const { return engine_->log().contains(text, from); }
    std::size_t logMark() const { return engine_->log().next(); }
    std::vector<std::string> errors() const;

private:
    void start(int index);

    std::unique_ptr<Engine> engine_;
    HeadlessRunner runner_;
};

}  // namespace mr::services::test
