/*
 * Turns one named row of the campaign data into the JSON template of a level. makeLevel reads and
 * parses the file and passes the data to expandLevel, which checks the level and its zones through
 * readZone before it lays anything out. The layout is one walk along z: each zone starts where the
 * previous one ended and moves z on by its full length, so the finish lands wherever the zones run
 * out. Failures come back as nullopt or false with a message, to which expandLevel adds the level
 * and zone and makeLevel the file.
 */
#include "game/campaign/CampaignLevels.h"

#include "engine/reflect/JsonLimits.h"
#include "engine/scene/AssetFile.h"
#include "game/campaign/LevelPieces.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace mr::game::campaign {

using nlohmann::json;

namespace {

// Where the first zone starts: far enough from the start line that its sign stands in view
// ahead of a racer waiting to start.
constexpr float kFirstZoneZ = 70.0f;
// Both limits are themselves allowed. readZone prints them as whole numbers in its message, so a
// fractional limit would be reported cut short.
constexpr float kMinZoneLength = 20.0f;
constexpr float kMaxZoneLength = 400.0f;
constexpr std::size_t kMaxZones = 40;
// A checkpoint at the start of every this many zones.
constexpr std::size_t kZonesPerCheckpoint = 3;

// Compares the whole text, case included, with the EnumNames entries. A value that is not a string
// gives nullopt just as an unknown name does, so callers need no type check of their own.
std::optional<AvailableState> kindNamed(const json& value) {
    if (!value.is_string()) return std::nullopt;
    for (const auto& [name, kind] : EnumNames<AvailableState>::values) {
        if (value.get<std::string>() == name) return kind;
    }
    return std::nullopt;
}

// One zone of the data, checked; false with `error` set.
bool readZone(const json& in, PlacedZone& out, std::string& error) {
    // A misspelt optional key such as "stop" is refused against this set; otherwise the zone would
    // quietly keep its default.
    static const std::set<std::string> keys = {"look", "form", "length", "stops", "stopsForm", "choices"};
    if (!in.is_object()) return error = "expected an object", false;
    for (const auto& [key, value] : in.items()) {
        if (!keys.count(key)) return error = "unknown key '" + key + "'", false;
    }
    if (!in.contains("look") || !in["look"].is_string() || !knownLook(in["look"].get<std::string>())) {
        return error = "'look' must name a known look (road, lane, water, snow, sky, wall, ...)", false;
    }
    out.look = in["look"].get<std::string>();
    const auto form = in.contains("form") ? kindNamed(in["form"]) : std::nullopt;
    if (!form) return error = "'form' must name a form (CAR, BOAT, ...)", false;
    out.form = *form;
    if (!in.contains("length") || !in["length"].is_number()) return error = "'length' must be a number of metres", false;
    out.length = in["length"].get<float>();
    // Written as a negated range test so that a NaN, which fails both comparisons, would be
    // refused too.
    if (!(out.length >= kMinZoneLength && out.length <= kMaxZoneLength)) {
        return error = "'length' must be from " + std::to_string(int(kMinZoneLength)) + " to " + std::to_string(int(kMaxZoneLength)) + " m", false;
    }
    if (in.contains("stops")) {
        if (!in["stops"].is_boolean()) return error = "'stops' must be true or false", false;
        out.stops = in["stops"].get<bool>();
    }
    if (in.contains("stopsForm")) {
        const auto stopsForm = kindNamed(in["stopsForm"]);
        if (!stopsForm) return error = "'stopsForm' must name a form", false;
        out.hasStopsForm = true;
        out.stopsForm = *stopsForm;
    }
    if (in.contains("choices")) {
        if (!in["choices"].is_array() || in["choices"].empty()) return error = "'choices' must be a list of forms", false;
        for (const json& c : in["choices"]) {
            const auto kind = kindNamed(c);
            if (!kind) return error = "'choices' must be a list of forms", false;
            out.choices.push_back(*kind);
        }
        // Relies on out.form having been read above. A zone of form AIR_WING with choices CAR and
        // BOAT would demand a form it does not let the player pick.
        if (std::find(out.choices.begin(), out.choices.end(), out.form) == out.choices.end()) {
            return error = "'choices' must hold the zone's own form", false;
        }
    }
    return true;
}

}  // namespace

std::optional<json> expandLevel(const json& data, const std::string& levelName, std::string& error) {
    if (!data.is_object() || !data.contains("levels") || !data["levels"].is_array()) {
        error = "expected {\"levels\": [...]}";
        return std::nullopt;
    }
    const json* level = nullptr;
    // The search runs to the end of the list, so of two levels with the same name the later one is
    // used. A name that is not a string simply never compares equal.
    for (const json& l : data["levels"]) {
        if (l.is_object() && l.contains("name") && l["name"] == levelName) level = &l;
    }
    if (!level) {
        error = "the campaign has no level named '" + levelName + "'";
        return std::nullopt;
    }
    const std::string at = "level '" + levelName + "'";
    for (const auto& [key, value] : level->items()) {
        if (key != "name" && key != "zones") {
            error = at + ": unknown key '" + key + "'";
            return std::nullopt;
        }
    }
    const json* zones = level->contains("zones") ? &(*level)["zones"] : nullptr;
    if (!zones || !zones->is_array() || zones->empty() || zones->size() > kMaxZones) {
        error = at + ": 'zones' must be a list of 1 to " + std::to_string(kMaxZones) + " zones";
        return std::nullopt;
    }

    // Every zone is checked before any is built: the lead-in takes the first zone's look.
    std::vector<PlacedZone> placedZones(zones->size());
    for (std::size_t i = 0; i < zones->size(); ++i) {
        std::string why;
        if (!readZone((*zones)[i], placedZones[i], why)) {
            error = at + ", zone " + std::to_string(i + 1) + ": " + why;
            return std::nullopt;
        }
    }

    std::vector<json> children;
    startPieces(children);
    std::vector<json> signs;
    float z = kFirstZoneZ;
    // Fills the gap between the start line and the first zone: from 2 to 70, so 68 m long.
    children.push_back(ground("GroundLeadIn", kStartZ, z - kStartZ, surfaceColour(placedZones[0].look)));
    for (std::size_t i = 0; i < placedZones.size(); ++i) {
        PlacedZone& placed = placedZones[i];
        placed.name = "Zone" + std::to_string(i + 1);
        placed.from = z;
        children.push_back(ground("Ground" + std::to_string(i + 1), z, placed.length, surfaceColour(placed.look)));
        // A decision zone ends short of the next zone, so a press for the next zone's form made
        // at its "0 m" is not refused by the zone being left.
        PlacedZone inZone = placed;
        // Only the copy is shortened. An 80 m decision zone starting at 70 ends at 148.5, and its
        // sign announces 78.5 m, while its ground and the next zone's start stay at 150.
        if (!placed.choices.empty()) inZone.length -= kDecisionZoneShortfall;
        children.push_back(zone(inZone));
        // The first zone, at 70, gets its sign at 20. The lower bound of 6 would take over only
        // for a zone starting before 56.
        signs.push_back(sign(inZone, std::max(z - kSignLead, kStartZ + 4.0f)));
        // The index counts from zero, so i = 3 puts Checkpoint1 at the start of Zone4, and i = 6
        // puts Checkpoint2 at Zone7.
        if (i > 0 && i % kZonesPerCheckpoint == 0) children.push_back(checkpoint("Checkpoint" + std::to_string(i / kZonesPerCheckpoint), z));
        z += placed.length;
    }
    // The finish stands a few metres past the last zone, on ground of its own.
    children.push_back(ground("GroundFinish", z, 6.0f, surfaceColour("road")));
    // With a single 90 m zone z is 160 here, so the finish stands at 166, exactly where
    // GroundFinish ends and the run-out begins.
    finishPieces(z + 6.0f, children);
    children.insert(children.end(), std::make_move_iterator(signs.begin()), std::make_move_iterator(signs.end()));

    json made = json::object();
    made["name"] = levelName;
    // The path refers to the child that startPieces names "Start"; the two must change together.
    made["components"] = json::array({json{{"type", "LevelController"}, {"fields", {{"Startposition", "./Start"}}}}});
    made["children"] = std::move(children);
    return made;
}

std::optional<json> makeLevel(const std::string& prefabName, const PrefabMakerContext& where, std::string& error) {
    const std::filesystem::path file = where.assetsRoot / "levels" / "campaign.json";
    std::string text;
    std::string why;
    if (!readAssetFile(where.assetsRoot, file, text, why)) {
        error = "campaign file " + file.string() + ": " + why;
        return std::nullopt;
    }
    auto data = parseJsonText(text, why);
    if (!data) {
        error = "campaign file " + file.string() + ": " + why;
        return std::nullopt;
    }
    // The name must begin with kFolder: "campaign/Level1" leaves "Level1", while a name shorter
    // than the folder makes substr throw.
    auto level = expandLevel(*data, prefabName.substr(std::string(kFolder).size()), why);
    if (!level) error = "campaign file " + file.string() + ": " + why;
    return level;
}

}  // namespace mr::game::campaign
