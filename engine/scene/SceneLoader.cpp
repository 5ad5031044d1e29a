/*
 * Takes a scene from file or text to engine objects: the text is parsed into a SceneDef, or a kept
 * one is reused, and SceneAssembler builds from it. Failures thrown on the way are caught here and
 * turned into a result, with the same text logged.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/reflect/JsonLimits.h"
#include "engine/scene/AssetFile.h"
#include "engine/scene/SceneAssembler.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneParser.h"

namespace mr {

namespace {

SceneLoadResult failed(Engine& engine, SceneError error, const std::string& file) {
    // failScene leaves the file empty because the parser does not know it, so it is filled in
    // here.
    error.file = file;
    SceneLoadResult r{false, error.message()};
    engine.log().error(r.error);
    return r;
}

}  // namespace

SceneLoadResult loadSceneText(Engine& engine, std::string_view text, const std::string& fileLabel, PrefabLibrary* prefabs) {
    std::shared_ptr<const SceneDef> def = prefabs ? prefabs->expandedScene(fileLabel, text) : nullptr;
    try {
        if (!def) {
            std::string parseError;
            auto root = parseJsonText(text, parseError);
            if (!root) return failed(engine, SceneError{"", "", "", "", "valid JSON, but: " + parseError}, fileLabel);
            SceneParser parser(prefabs);
            auto parsed = std::make_shared<const SceneDef>(parser.parse(*root));
            // Kept before assembly, so a scene that parses but fails to assemble is not parsed
            // again on the next try with the same text.
            if (prefabs) prefabs->keepExpandedScene(fileLabel, text, parsed);
            def = std::move(parsed);
        }
        // def holds a share of the scene, which keeps it alive while the assembler points into it.
        SceneAssembler(engine).assemble(*def, fileLabel);
    } catch (const SceneLoadFailure& f) {
        return failed(engine, f.error, fileLabel);
    }
    return {true, {}};
}

SceneLoadResult loadSceneFile(Engine& engine, const std::filesystem::path& file, PrefabLibrary* prefabs,
                              const std::filesystem::path& assetsRoot) {
    const std::string label = file.string();
    std::string text;
    std::string why;
    if (!readAssetFile(assetsRoot, file, text, why)) {
        return failed(engine, SceneError{"", "", "", "", "a readable scene file, but " + why}, label);
    }
    return loadSceneText(engine, text, label, prefabs);
}

}  // namespace mr
