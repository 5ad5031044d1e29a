/*
 * Prepares the game's scene files for a rig and runs them with the full set of components
 * registered. gameScenes reads each named file and can place the port spies in it; ServicesRig
 * hands the resulting texts to SceneRig along with the registration function and the prefab
 * folder. Clicks are then delivered to buttons by object path.
 */
#include "tests/services/ServicesRig.h"

#include "ads/AdsComponents.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/ui/Button.h"
#include "game/GameComponents.h"
#include "menus/MenuComponents.h"
#include "services/ServicesComponents.h"
#include "tests/services/PortSpies.h"
#include "tests/support/Assets.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mr::services::test {

namespace {

using mr::test::assetsDir;

void installAll(Engine& engine) {
    registerServicesComponents(engine);
    ads::registerAdsComponents(engine);
    game::registerGameComponents(engine);
    menus::registerMenuComponents(engine);
    // Registered whether or not the scenes carry spies, so scenes made with either setting can
    // load.
    registerPortSpies(engine);
}

}  // namespace

std::vector<SceneText> gameScenes(const std::vector<std::string>& names, bool spies) {
    std::vector<SceneText> out;
    for (const std::string& name : names) {
        std::ifstream in(assetsDir() / "scenes" / (name + ".json"));
        if (!in) throw std::runtime_error("no scene file for " + name);
        std::stringstream text;
        text << in.rdbuf();
        if (!spies) {
            out.push_back({name, text.str()});
            continue;
        }
        nlohmann::json scene = nlohmann::json::parse(text.str());
        auto& objects = scene.at("objects");
        // Goes in at the front so the spies come ahead of every object from the file, the services
        // object included.
        objects.insert(objects.begin(), nlohmann::json::parse(portSpiesObject()));
        out.push_back({name, scene.dump()});
    }
    return out;
}

ServicesRig::ServicesRig(std::vector<SceneText> scenes)
    : SceneRig(std::move(scenes), installAll, quietOptions(), std::make_shared<PrefabLibrary>(assetsDir() / "prefabs")) {}

bool ServicesRig::click(const std::string& path) {
    Button* b = object(path).GetComponent<Button>();
    // Gives false when the object has no Button, as well as when the button itself reports false.
    return b && b->click();
}

}  // namespace mr::services::test
