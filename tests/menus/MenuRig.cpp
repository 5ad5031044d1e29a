#include "tests/menus/MenuRig.h"

#include "engine/scene/SceneLoader.h"
#include "game/GameComponents.h"
#include "game/constant.h"
#include "menus/MenuComponents.h"

namespace mr::menus::test {

namespace {

std::unique_ptr<Engine> makeEngine(const EngineOptions& options) {
    auto engine = std::make_unique<Engine>(options);
    game::registerGameComponents(*engine);
    registerMenuComponents(*engine);
    return engine;
}

}  // namespace

MenuRig::MenuRig(std::vector<SceneText> scenes, EngineOptions options)
    : engine_(makeEngine(options)), runner_(*engine_), scenes_(std::move(scenes)) {
    game::constant::restoreInitialValues();
    std::vector<SceneEntry> entries;
    for (const auto& s : scenes_) {
        entries.push_back({s.name, [text = s.json, label = s.name + ".json"](Engine& e) {
                               return loadSceneText(e, text, label, nullptr).ok;
                           }});
    }
    engine_->scenes().setBuildList(std::move(entries));
    if (!engine_->loadSceneNow(0)) {
        std::string why;
        for (const auto& e : errors()) why += e + "\n";
        throw std::runtime_error("scene 0 did not load:\n" + why);
    }
}

GameObject& MenuRig::object(const std::string& path) const {
    GameObject* o = engine_->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

std::vector<std::string> MenuRig::errors() const {
    std::vector<std::string> out;
    for (const auto& line : engine_->log().since(0)) {
        if (line.level == LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

std::string loadError(const std::string& json) {
    auto engine = makeEngine(MenuRig::quietOptions());
    std::string error;
    engine->scenes().setBuildList({{"Probe", [&](Engine& e) {
                                        auto r = loadSceneText(e, json, "Probe.json", nullptr);
                                        error = r.error;
                                        return r.ok;
                                    }}});
    engine->loadSceneNow(0);
    return error;
}

}  // namespace mr::menus::test
