#pragma once
// The campaign's levels as compact data: <assets>/levels/campaign.json lists each level as a row
// of zones (a look, the form it wants, its length, and whether other forms stop or only some
// forms may be chosen), and this maker expands one into a level template of ground, zones,
// signs, blockers, checkpoints, the finish and the run-out (LevelPieces.h). Scenes name a level
// as the prefab "campaign/<name>".
//
//   {"levels": [{"name": "Level1", "zones": [
//       {"look": "road", "form": "CAR", "length": 90},
//       {"look": "water", "form": "BOAT", "length": 80, "stopsForm": "CAR"},
//       {"look": "wall", "form": "TANK", "length": 40, "stops": true},
//       {"look": "sky", "form": "AIR_WING", "length": 80, "choices": ["AIR_WING", "HELICOPTER"]}]}]}
#include "engine/scene/PrefabMakers.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace mr::game::campaign {

// The folder of prefab names this maker answers for.
inline constexpr const char* kFolder = "campaign/";

// The template of level `levelName` from the campaign data `data`, or nullopt with `error`
// naming the level, the zone and what is wrong.
std::optional<nlohmann::json> expandLevel(const nlohmann::json& data, const std::string& levelName, std::string& error);

// A PrefabMaker: reads levels/campaign.json of the assets folder and expands the named level.
std::optional<nlohmann::json> makeLevel(const std::string& prefabName, const PrefabMakerContext& where, std::string& error);

}  // namespace mr::game::campaign
