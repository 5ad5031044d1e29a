#include "tests/services/ServicesRig.h"

#include "engine/scene/BuildList.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "game/GameComponents.h"
#include "menus/MenuComponents.h"
#include "services/ServicesComponents.h"
#include "tests/services/PortSpies.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include <cstdlib>
#include <filesystem>

namespace mr::services::test {

namespace {

std::filesystem::path assetsDir() {
    const char* root = std::getenv("MORPHRACE_SOURCE_DIR");
    return std::filesystem::path(root && *root ? root : MORPHRACE_SOURCE_DIR) / "assets";
}

std::unique_ptr<Engine> makeEngine() {
    EngineOptions options;
    options.consoleLog = false;
    auto engine = std::make_unique<Engine>(options);
    registerServicesComponents(*engine);
    registerPortSpies(*engine);
    game::registerGameComponents(*engine);
    menus::registerMenuComponents(*engine);
    return engine;
}

}  // namespace

std::string gameSceneWithSpies(const std::string& name) {
    std::ifstream in(assetsDir() / "scenes" / (name + ".json"));
    if (!in) throw std::runtime_error("no scene file for " + name);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json scene = nlohmann::json::parse(text.str());
    auto& objects = scene.at("objects");
    objects.insert(objects.begin(), nlohmann::json::parse(portSpiesObject()));
    return scene.dump();
}

ServicesRig::ServicesRig(const std::string& first) : engine_(makeEngine()), runner_(*engine_) {
    if (!installBuildList(*engine_, assetsDir())) throw std::runtime_error("the game's build list did not install");
    start(engine_->scenes().indexOf(first));
}

ServicesRig::ServicesRig(std::vector<SceneText> scenes) : engine_(makeEngine()), runner_(*engine_) {
    auto prefabs = std::make_shared<PrefabLibrary>(assetsDir() / "prefabs");
    std::vector<SceneEntry> entries;
    for (auto& s : scenes) {
        entries.push_back({s.name, [text = std::move(s.json), label = s.name + ".json", prefabs](Engine& e) {
                               return loadSceneText(e, text, label, prefabs.get()).ok;
                           }});
    }
    engine_->scenes().setBuildList(std::move(entries));
    start(0);
}

void ServicesRig::start(int index) {
    if (index < 0 || !engine_->loadSceneNow(index)) {
        std::string why;
        for (const auto& e : errors()) why += e + "\n";
        throw std::runtime_error("the first scene did not load:\n" + why);
    }
}

GameObject& ServicesRig::object(const std::string& path) const {
    GameObject* o = engine_->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

bool ServicesRig::click(const std::string& path) {
    Button* b = object(path).GetComponent<Button>();
    return b && b->click();
}

std::vector<std::string> ServicesRig::lines(std::size_t from) const {
    std::vector<std::string> out;
    for (auto& l : engine_->log().since(from)) out.push_back(std::move(l.text));
    return out;
}

std::vector<std::string> ServicesRig::linesWith(const std::string& text, std::size_t from) const {
    std::vector<std::string> out;
    for (auto& l : lines(from)) {
        if (l.find(text) != std::string::npos) out.push_back(std::move(l));
    }
    return out;
}

std::vector<std::string> ServicesRig::errors() const {
    std::vector<std::string> out;
    for (const auto& line : engine_->log().since(0)) {
        if (line.level == LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

}  // namespace mr::services::test
