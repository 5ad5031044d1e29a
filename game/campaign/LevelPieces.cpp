#include "game/campaign/LevelPieces.h"

#include <array>
#include <map>
#include <utility>

namespace mr::game::campaign {

using nlohmann::json;
using S = AvailableState;

namespace {

// The characters' forms in list order: the form number is the position.
constexpr std::array<S, kAvailableStateCount> kFormOrder = {
    S::MAN,       S::CAR,        S::BOAT,    S::SNOW_MOBILE, S::AIR_WING,   S::TANK,       S::TRAIN,
    S::HELICOPTER, S::DIRT_BIKE, S::BULDOZER, S::CYCLE,      S::ROCKET_CAR, S::TRACTOR,    S::DUMP_TRUCK,
    S::SKATEBOAT, S::CUTTER_VAN, S::LAWN_MOVER, S::FIRE_TRUCK, S::DRILLER};

const std::map<std::string, std::pair<std::string, std::string>>& looks() {
    // look -> surface colour, edge colour
    static const std::map<std::string, std::pair<std::string, std::string>> table = {
        {"road", {"#4a4a50", "#f2f2f2"}},   {"lane", {"#3f7d4f", "#f2f2f2"}},   {"water", {"#2f6fb0", "#9fd0f0"}},
        {"snow", {"#eef3f8", "#b8c8d8"}},   {"sky", {"#8a7a66", "#6a5a48"}},    {"wall", {"#8c8c8c", "#b04a3a"}},
        {"rails", {"#6b5a4a", "#c8c8d0"}},  {"rubble", {"#8a7a6a", "#5a4a3a"}}, {"tunnel", {"#5a5048", "#3a3430"}},
        {"mud", {"#6e4a20", "#5a3c18"}},    {"grass", {"#5fa040", "#3f7d2f"}},  {"hedge", {"#4f8a3a", "#2f5a22"}},
        {"farm", {"#8a6a3a", "#c8a860"}},   {"path", {"#b8a888", "#8a7a5a"}},   {"park", {"#9a9aa4", "#e0b020"}},
        {"quarry", {"#a08a70", "#705a40"}}, {"track", {"#b04a3a", "#f2f2f2"}},  {"street", {"#55555c", "#e0c040"}},
    };
    return table;
}

json renderer(const std::string& colour) { return {{"type", "MeshRenderer"}, {"fields", {{"color", colour}}}}; }

json boxAt(const std::string& name, json position, json scale, const std::string& colour) {
    return {{"name", name}, {"transform", {{"position", std::move(position)}, {"scale", std::move(scale)}}},
            {"components", json::array({renderer(colour)})}};
}

json trigger(json size) { return {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", std::move(size)}}}}; }

}  // namespace

int formNumber(AvailableState kind) {
    for (std::size_t i = 0; i < kFormOrder.size(); ++i) {
        if (kFormOrder[i] == kind) return static_cast<int>(i);
    }
    return -1;
}

std::string modelPrefab(AvailableState kind) {
    static const std::map<S, std::string> models = {
        {S::MAN, "Man"},           {S::CAR, "Car"},           {S::SNOW_MOBILE, "SnowMobile"}, {S::CYCLE, "Cycle"},
        {S::BOAT, "Boat"},         {S::AIR_WING, "AirWing"},  {S::ROCKET_CAR, "RocketCar"},   {S::TRACTOR, "Tractor"},
        {S::DUMP_TRUCK, "DumpTruck"}, {S::HELICOPTER, "Helicopter"}, {S::SKATEBOAT, "SkateBoard"}, {S::DIRT_BIKE, "DirtBike"},
        {S::TRAIN, "Train"},       {S::CUTTER_VAN, "CutterVan"}, {S::LAWN_MOVER, "LawnMower"}, {S::BULDOZER, "Bulldozer"},
        {S::FIRE_TRUCK, "FireTruck"}, {S::DRILLER, "Driller"}, {S::TANK, "Tank"}};
    const auto it = models.find(kind);
    return "forms/" + (it != models.end() ? it->second : std::string("Car"));
}

bool knownLook(const std::string& look) { return looks().count(look) != 0; }

std::string surfaceColour(const std::string& look) {
    const auto it = looks().find(look);
    return it != looks().end() ? it->second.first : looks().at("road").first;
}

json ground(const std::string& name, float from, float length, const std::string& colour) {
    json g = boxAt(name, {0, -0.5, from + 0.5f * length}, {kTrackWidth, 1, length}, colour);
    g["components"].insert(g["components"].begin(), json{{"type", "BoxCollider"}});
    return g;
}

json zone(const PlacedZone& z) {
    const auto it = looks().find(z.look);
    const std::string edge = it != looks().end() ? it->second.second : "#f2f2f2";
    json fields = {{"state", std::string(nameOf(z.form))}};
    if (z.stops) fields["isStop"] = true;
    if (z.hasStopsForm) fields["notRequired"] = std::string(nameOf(z.stopsForm));
    if (!z.choices.empty()) {
        json numbers = json::array();
        for (S kind : z.choices) numbers.push_back(formNumber(kind));
        fields["isJustDecideTowhichType"] = true;
        fields["requiredPlayer"] = numbers;
    }
    json children = json::array({
        boxAt("Surface", {0, -1.49, 0}, {kTrackWidth, 0.02, z.length}, surfaceColour(z.look)),
        boxAt("EdgeLeft", {-3.6, -1.475, 0}, {0.2, 0.01, z.length}, edge),
        boxAt("EdgeRight", {3.6, -1.475, 0}, {0.2, 0.01, z.length}, edge),
    });
    if (z.stops) {
        // The blocker the right form goes through, low enough that the camera behind a racer
        // passes over it rather than into it.
        children.push_back(boxAt("Blocker", {0, -0.5, 0.5f * z.length - 1.3f}, {kTrackWidth, 2, 2}, edge));
    }
    json components = json::array({trigger({kTrackWidth, 2.96, z.length}), {{"type", "TriggerPlayer"}, {"fields", fields}}});
    // The blocker sinks once a racer in the zone's form comes near, so the camera never enters it.
    if (z.stops) components.push_back({{"type", "OpeningBlocker"}});
    return {{"name", z.name},
            {"transform", {{"position", {0, 1.5, z.from + 0.5f * z.length}}}},
            {"components", components},
            {"children", children}};
}

json sign(const PlacedZone& z, float at) {
    const std::string board = z.stops ? "#d93a30" : !z.choices.empty() ? "#2d6cdf" : "#f2c230";
    json post = boxAt("Post", {-0.6, 1.6, 0.2}, {0.2, 3.2, 0.2}, "#5a5a5e");
    post["components"][0]["fields"]["primitive"] = "Cylinder";
    return {{"name", z.name + "Sign"},
            {"transform", {{"position", {-5.0, 0.0, at}}}},
            {"components", json::array({{{"type", "ZoneSign"},
                                         {"fields", {{"form", std::string(nameOf(z.form))},
                                                     {"distance", z.from - at},
                                                     {"length", z.length},
                                                     {"stops", z.stops}}}}})},
            {"children", json::array({post, boxAt("Board", {-0.6, 4.3, 0.2}, {4.4, 3.0, 0.14}, board),
                                      boxAt("Face", {-0.6, 4.3, 0.12}, {4.0, 2.6, 0.02}, "#fbfbf2"),
                                      {{"name", "Picture"},
                                       {"transform", {{"position", {-0.6, 3.8, -0.5}}, {"rotation", {0, 140, 0}}, {"scale", {1.5, 1.5, 1.5}}}},
                                       {"children", json::array({{{"prefab", modelPrefab(z.form)}, {"name", "Model"}}})}}})}};
}

json checkpoint(const std::string& name, float z) {
    json flag = boxAt("Flag", {4.3, 0.5, 0}, {0.2, 4, 0.2}, "#ffdd33");
    flag["components"][0]["fields"]["primitive"] = "Cylinder";
    return {{"name", name},
            {"transform", {{"position", {0, 1.5, z}}}},
            {"components", json::array({trigger({kTrackWidth, 3, 1}),
                                        {{"type", "checkPoints"}, {"fields", {{"resetPosition", "./" + name + "/Reset"}}}}})},
            {"children", json::array({{{"name", "Reset"}, {"transform", {{"position", {0, -1.0, 0.5}}}}}, flag})}};
}

void startPieces(std::vector<json>& into) {
    into.push_back({{"name", "Start"}, {"transform", {{"position", {0, 0.5, kStartZ}}}}});
    into.push_back(ground("GroundStart", kStartZ - 12.0f, 12.0f, surfaceColour("road")));
    into.push_back({{"name", "StartMarker"},
                    {"transform", {{"position", {0, 1.5, 5}}}},
                    {"components", json::array({trigger({kTrackWidth, 3, 1}),
                                                {{"type", "CarTrigger"}, {"fields", {{"cm", "Characters/Character0/Body"}}}}})}});
}

void finishPieces(float finishZ, std::vector<json>& into) {
    json finish = {{"name", "Finish"},
                   {"tag", "Finish"},
                   {"transform", {{"position", {0, 1.5, finishZ}}}},
                   {"components", json::array({trigger({kTrackWidth, 3, 2})})},
                   {"children", json::array({boxAt("Banner", {0, 2.2, 0}, {8.6, 0.6, 0.2}, "#ffffff"),
                                             boxAt("PostLeft", {-4.3, 0.5, 0}, {0.25, 4, 0.25}, "#222222"),
                                             boxAt("PostRight", {4.3, 0.5, 0}, {0.25, 4, 0.25}, "#222222")})}};
    into.push_back(finish);
    const float runOutCentre = finishZ + 0.5f * kRunOutLength;
    json runOut = ground("RunOut", finishZ, kRunOutLength, "#9aa59a");
    runOut["transform"]["position"] = {0, -0.5, runOutCentre};
    into.push_back(runOut);
    into.push_back(boxAt("Sand", {0, 0.012, runOutCentre + 8.0f}, {kTrackWidth, 0.02, kRunOutLength - 16.0f}, "#e0c890"));
    json tyres = {{"name", "TyreWall"},
                  {"transform", {{"position", {0, 1.0, finishZ + kRunOutLength + 0.5f}}, {"scale", {kTrackWidth, 2, 1}}}},
                  {"components", json::array({{{"type", "BoxCollider"}}, renderer("#d93030")})}};
    into.push_back(tyres);
    // Whatever leaves the track ends the level rather than falling for ever.
    into.push_back({{"name", "OutOfBounds"},
                    {"tag", "failed"},
                    {"transform", {{"position", {0, -25, 0.5f * finishZ}}}},
                    {"components", json::array({trigger({80, 4, finishZ + 400.0f})})}});
}

}  // namespace mr::game::campaign
