#include "engine/scene/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/reflect/JsonLimits.h"
#include "engine/scene/SceneAssembler.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneParser.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace mr {

namespace {

SceneLoadResult failed(Engine& engine, SceneError error, const std::string& file) {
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
            if (prefabs) prefabs->keepExpandedScene(fileLabel, text, parsed);
            def = std::move(parsed);
        }
        SceneAssembler(engine).assemble(*def, fileLabel);
    } catch (const SceneLoadFailure& f) {
        return failed(engine, f.error, fileLabel);
    }
    return {true, {}};
}

SceneLoadResult loadSceneFile(Engine& engine, const std::filesystem::path& file, PrefabLibrary* prefabs) {
    const std::string label = file.string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return failed(engine, SceneError{"", "", "", "", "a readable scene file (" + ec.message() + ")"}, label);
    if (size > kMaxSceneFileBytes) {
        return failed(engine, SceneError{"", "", "", "", "a file of at most " + std::to_string(kMaxSceneFileBytes) + " bytes"}, label);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return failed(engine, SceneError{"", "", "", "", "a readable scene file"}, label);
    std::ostringstream text;
    text << in.rdbuf();
    return loadSceneText(engine, text.str(), label, prefabs);
}

}  // namespace mr
