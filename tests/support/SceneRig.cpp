/*
 * Builds an engine, installs the component types, and only then loads scenes, so that the types
 * are there when a scene text names them. Each scene text becomes a build list entry whose
 * function runs the loader when the engine asks for that scene. Failures to load scene 0 or find
 * an object become exceptions that carry the reason.
 */
#include "tests/support/SceneRig.h"

#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/LogProbe.h"

namespace mr::test {

namespace {

std::unique_ptr<Engine> makeEngine(const EngineOptions& options, const InstallTypes& install) {
    auto engine = std::make_unique<Engine>(options);
    install(*engine);
    return engine;
}

}  // namespace

SceneRig::SceneRig(std::vector<SceneText> scenes, const InstallTypes& install, EngineOptions options,
                   std::shared_ptr<PrefabLibrary> prefabs)
    : engine_(makeEngine(options, install)), runner_(*engine_), scenes_(std::move(scenes)), prefabs_(std::move(prefabs)) {
    std::vector<SceneEntry> entries;
    for (const auto& s : scenes_) {
        // Text and label are copied into the function, as it is kept for later loads. The prefab
        // pointer is a bare one and relies on prefabs_ keeping the library alive.
        entries.push_back({s.name, [text = s.json, label = s.name + ".json", prefabs = prefabs_.get()](Engine& e) {
                               return loadSceneText(e, text, label, prefabs).ok;
                           }});
    }
    engine_->scenes().setBuildList(std::move(entries));
    if (!engine_->loadSceneNow(0)) {
        std::string why;
        for (const auto& e : errors()) why += e + "\n";
        throw std::runtime_error("scene 0 did not load:\n" + why);
    }
}

GameObject& SceneRig::object(const std::string& path) const {
    GameObject* o = engine_->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

std::vector<std::string> SceneRig::errors() const { return LogProbe(engine_->log()).errors(); }

std::string sceneLoadError(const std::string& json, const InstallTypes& install) {
    auto engine = makeEngine(SceneRig::quietOptions(), install);
    std::string error;
    // Capturing by reference fits here because the engine, and the build list with it, is local to
    // this function. The loader's message is carried out through error.
    engine->scenes().setBuildList({{"Probe", [&](Engine& e) {
                                        auto r = loadSceneText(e, json, "Probe.json", nullptr);
                                        error = r.error;
                                        return r.ok;
                                    }}});
    engine->loadSceneNow(0);
    return error;
}

}  // namespace mr::test
