/*
 * Looks up object templates by prefab name and remembers both outcomes, so a name is resolved
 * through a maker or a file once and later calls answer from memory. The order in find() matters:
 * stored templates, stored failures, the name check, makers, then the directory. A separate cache
 * holds expanded scenes by label and lasts until the next add().
 */
#include "engine/scene/PrefabLibrary.h"

#include "engine/reflect/JsonLimits.h"
#include "engine/scene/AssetFile.h"

#include <system_error>

namespace mr {

bool PrefabLibrary::isValidName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    // Each '/'-separated part is a plain name not starting with '.': no "..", no absolute path.
    bool partStart = true;
    for (char c : name) {
        if (c == '/') {
            if (partStart) return false;
            partStart = true;
            continue;
        }
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '_' || c == '-' || (c == '.' && !partStart);
        if (!ok) return false;
        partStart = false;
    }
    return !partStart;
}

void PrefabLibrary::add(const std::string& name, nlohmann::json objectTemplate) {
    failures_.erase(name);
    scenes_.clear();  // they may have been expanded from the template this replaces
    templates_[name] = std::move(objectTemplate);
}

std::shared_ptr<const SceneDef> PrefabLibrary::expandedScene(const std::string& label, std::string_view text) const {
    auto it = scenes_.find(label);
    return it != scenes_.end() && it->second.text == text ? it->second.scene : nullptr;
}

void PrefabLibrary::keepExpandedScene(const std::string& label, std::string_view text, std::shared_ptr<const SceneDef> scene) {
    scenes_[label] = {std::string(text), std::move(scene)};
}

// The pointer leads into a map node: later lookups do not move it, but add() for the same name
// changes what it points at. A failure is kept too, so a file that appears afterwards is not
// tried.
const nlohmann::json* PrefabLibrary::find(const std::string& name, std::string& error) {
    if (auto it = templates_.find(name); it != templates_.end()) return &it->second;
    if (auto it = failures_.find(name); it != failures_.end()) {
        error = it->second;
        return nullptr;
    }
    auto fail = [&](std::string why) -> const nlohmann::json* {
        failures_[name] = why;
        error = std::move(why);
        return nullptr;
    };
    // The name becomes part of a file path: only plain names, never a way out of the directory.
    if (!isValidName(name)) return fail("no prefab can be named like that");
    if (const PrefabMaker* maker = makers_ ? makers_->find(name) : nullptr) {
        std::string why;
        auto made = (*maker)(name, {dir_, root_.empty() ? dir_ : root_}, why);
        if (!made) return fail("prefab '" + name + "': " + why);
        if (!made->is_object()) return fail("prefab '" + name + "': its maker gave no object");
        return &(templates_[name] = std::move(*made));
    }
    if (dir_.empty()) return fail("there is no prefab named '" + name + "'");
    const std::filesystem::path file = dir_ / (name + ".json");
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link goes on to readAssetFile instead
    // of being called missing here.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        return fail("there is no prefab named '" + name + "' (no file " + file.string() + ")");
    }
    std::string text;
    std::string why;
    if (!readAssetFile(root_.empty() ? dir_ : root_, file, text, why)) return fail("prefab file " + file.string() + ": " + why);
    std::string parseError;
    auto value = parseJsonText(text, parseError);
    if (!value) return fail("prefab file " + file.string() + ": " + parseError);
    if (!value->is_object()) return fail("prefab file " + file.string() + " holding one object");
    return &(templates_[name] = std::move(*value));
}

}  // namespace mr
