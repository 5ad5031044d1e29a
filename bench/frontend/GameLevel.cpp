/*
 * Brings the real gameplay scene to the state just after the start button was clicked. Components
 * and the build list must be registered before the scene is loaded, and each step that fails fills
 * `why` and stops.
 */
#include "bench/frontend/GameLevel.h"

#include "content/AllComponents.h"
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/scene/BuildList.h"
#include "engine/ui/Button.h"
#include "game/constant.h"

namespace mr::bench {

std::filesystem::path sourceAssets() {
#ifdef MORPHRACE_SOURCE_DIR
    return std::filesystem::path(MORPHRACE_SOURCE_DIR) / "assets";
#else
    return "assets";
#endif
}

bool startGameLevel(Engine& engine, const std::filesystem::path& assets, std::string& why) {
    // These values are static and outlive an engine, so they are reset before the level reads
    // them.
    game::constant::restoreInitialValues();
    content::registerAllComponents(engine);
    if (!installBuildList(engine, assets)) {
        why = "no build list in " + assets.string();
        return false;
    }
    const int index = engine.scenes().indexOf("Gameplay");
    if (index < 0 || !engine.loadSceneNow(index)) {
        why = "the Gameplay scene did not load";
        return false;
    }
    // Two frames run before the button is looked up, and one more after the click lets the level
    // act on it before the caller takes over.
    HeadlessRunner(engine).step(2);
    GameObject* start = engine.findByPath("Canvas/StartPanel/StartButton");
    Button* button = start ? start->GetComponent<Button>() : nullptr;
    if (!button || !button->click()) {
        why = "the level has no clickable Canvas/StartPanel/StartButton";
        return false;
    }
    HeadlessRunner(engine).step(1);
    return true;
}

}  // namespace mr::bench
