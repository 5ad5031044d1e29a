/*
 * Puts a scene error together as one line, skipping the object, prefab and place when they are
 * empty.
 */
#include "engine/scene/SceneError.h"

namespace mr {

std::string SceneError::message() const {
    std::string m = "Scene file '" + file + "'";
    if (!object.empty()) m += ", object '" + object + "'";
    if (!prefab.empty()) m += " (from prefab '" + prefab + "')";
    if (!where.empty()) m += ", " + where;
    return m + ": expected " + expected;
}

}  // namespace mr
