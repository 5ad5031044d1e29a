/*
 * Maps folder prefixes to makers in a plain list, searched in the order added.
 */
#include "engine/scene/PrefabMakers.h"

namespace mr {

void PrefabMakers::add(std::string folder, PrefabMaker maker) {
    for (auto& [known, existing] : makers_) {
        if (known == folder) {
            existing = std::move(maker);
            return;
        }
    }
    makers_.emplace_back(std::move(folder), std::move(maker));
}

// A bare "campaign/" finds nothing, and of two matching folders the one added first wins.
const PrefabMaker* PrefabMakers::find(std::string_view name) const {
    for (const auto& [folder, maker] : makers_) {
        if (name.size() > folder.size() && name.substr(0, folder.size()) == folder) return &maker;
    }
    return nullptr;
}

}  // namespace mr
