/*
 * Builds the JSON objects of a campaign level: each function takes positions in metres along z and
 * returns one object with its transform, components and children, or appends several to a list.
 * The private helpers at the top assemble that JSON, and the public pieces combine them with the
 * look, form and model tables. Grounds are boxes whose top lies at height 0, and what stands on
 * the track is measured from there. Parents are given a position but no scale, so the offsets and
 * sizes of their children are plain metres.
 */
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

// This table alone decides which looks exist: knownLook, and through it the check of the campaign
// data, accepts exactly its keys, so a new row makes a new look usable. Being local to the
// function, it is built on first use.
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

// Values are put straight into their place. nlohmann's nested initializer lists make, check and
// move a temporary two-element array for every key, which cost several times the value itself
// in a level of some four hundred objects.
class Members {
public:
    // Works only on a temporary, so a chain has to be finished in one expression; a reference kept
    // to its result would dangle. emplace does not overwrite, so if a key is given twice the first
    // value stays.
    Members&& with(const char* key, json value) && {
        object_.get_ref<json::object_t&>().emplace(key, std::move(value));
        return std::move(*this);
    }
    // Moves the finished object out, which lets functions that return json end directly in a
    // chain.
    operator json() && { return std::move(object_); }

private:
    json object_ = json::object();
};

// Builds an array whatever the values are. A braced nlohmann list may instead become an object
// when its elements look like key and value pairs; here a single value still gives an array of
// one.
template <class... Values>
json list(Values&&... values) {
    json::array_t out;
    out.reserve(sizeof...(values));
    (out.emplace_back(std::forward<Values>(values)), ...);
    return out;
}

json renderer(const std::string& colour) { return Members().with("type", "MeshRenderer").with("fields", Members().with("color", colour)); }

json placed(json position, json scale) { return Members().with("position", std::move(position)).with("scale", std::move(scale)); }

json atPosition(json position) { return Members().with("position", std::move(position)); }

// Adds a renderer but no collider, so a box made here is only seen. Pieces that need to be solid,
// such as ground and the tyre wall, list a BoxCollider themselves.
json boxAt(const std::string& name, json position, json scale, const std::string& colour) {
    return Members()
        .with("name", name)
        .with("transform", placed(std::move(position), std::move(scale)))
        .with("components", list(renderer(colour)));
}

// A box of a primitive other than the cube.
json shapedBoxAt(const std::string& name, json position, json scale, const std::string& colour, const char* primitive) {
    json box = boxAt(name, std::move(position), std::move(scale), colour);
    // Counts on boxAt putting the renderer first among the components.
    box["components"][0]["fields"]["primitive"] = primitive;
    return box;
}

json trigger(json size) {
    return Members().with("type", "BoxCollider").with("fields", Members().with("isTrigger", true).with("size", std::move(size)));
}

json component(const char* type) { return Members().with("type", type); }

json component(const char* type, json fields) { return Members().with("type", type).with("fields", std::move(fields)); }

}  // namespace

// The position in kFormOrder, or -1 for a kind missing from it: MAN is 0, CAR 1, AIR_WING 4,
// HELICOPTER 7. Reordering that list changes the numbers every decision zone writes.
int formNumber(AvailableState kind) {
    for (std::size_t i = 0; i < kFormOrder.size(); ++i) {
        if (kFormOrder[i] == kind) return static_cast<int>(i);
    }
    return -1;
}

// The names are a table because they do not all follow the enum: LAWN_MOVER shows "LawnMower" and
// SKATEBOAT "SkateBoard". A kind without an entry falls back to the car.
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

// The fallback reads the "road" row with at(), which throws if that row is ever removed.
std::string surfaceColour(const std::string& look) {
    const auto it = looks().find(look);
    return it != looks().end() ? it->second.first : looks().at("road").first;
}

// A box is placed by its centre, hence the half length: from 2 with length 68 gives centre 36. A
// height of 1 centred at -0.5 puts the top at 0.
json ground(const std::string& name, float from, float length, const std::string& colour) {
    return Members()
        .with("name", name)
        .with("transform", placed(list(0, -0.5, from + 0.5f * length), list(kTrackWidth, 1, length)))
        .with("components", list(component("BoxCollider"), renderer(colour)));
}

json zone(const PlacedZone& z) {
    const auto it = looks().find(z.look);
    const std::string edge = it != looks().end() ? it->second.second : "#f2f2f2";
    json fields = Members().with("state", std::string(nameOf(z.form)));
    if (z.stops) fields["isStop"] = true;
    if (z.hasStopsForm) fields["notRequired"] = std::string(nameOf(z.stopsForm));
    // Choices are written as form numbers, not names: AIR_WING and HELICOPTER become 4 and 7, in
    // the order the data lists them.
    if (!z.choices.empty()) {
        json numbers = json::array();
        for (S kind : z.choices) numbers.push_back(formNumber(kind));
        fields["isJustDecideTowhichType"] = true;
        fields["requiredPlayer"] = numbers;
    }
    // Heights are relative to the zone's own 1.5. The surface therefore spans 0 to 0.02 and the
    // edge strips 0.02 to 0.03, stacked so that their top faces do not coincide with each other or
    // with the ground and flicker.
    json children = list(boxAt("Surface", list(0, -1.49, 0), list(kTrackWidth, 0.02, z.length), surfaceColour(z.look)),
                         boxAt("EdgeLeft", list(-3.6, -1.475, 0), list(0.2, 0.01, z.length), edge),
                         boxAt("EdgeRight", list(3.6, -1.475, 0), list(0.2, 0.01, z.length), edge));
    // Measured from the zone's centre: in a 40 m zone the blocker is centred at 18.7 and 2 m deep,
    // so it ends 0.3 m before the zone does. It stands from height 0 to 2.
    if (z.stops) {
        // The blocker the right form goes through, low enough that the camera behind a racer
        // passes over it rather than into it.
        children.push_back(boxAt("Blocker", list(0, -0.5, 0.5f * z.length - 1.3f), list(kTrackWidth, 2, 2), edge));
    }
    json components = list(trigger(list(kTrackWidth, 2.96, z.length)), component("TriggerPlayer", std::move(fields)));
    // The blocker sinks once a racer in the zone's form comes near, so the camera never enters it.
    if (z.stops) components.push_back(component("OpeningBlocker"));
    return Members()
        .with("name", z.name)
        .with("transform", atPosition(list(0, 1.5, z.from + 0.5f * z.length)))
        .with("components", std::move(components))
        .with("children", std::move(children));
}

json sign(const PlacedZone& z, float at) {
    // Stopping wins over choices, so a zone with both gets the red board; blue marks a decision
    // zone and yellow any other.
    const std::string board = z.stops ? "#d93a30" : !z.choices.empty() ? "#2d6cdf" : "#f2c230";
    json picture =
        Members()
            .with("name", "Picture")
            .with("transform",
                  Members().with("position", list(-0.6, 3.8, -0.5)).with("rotation", list(0, 140, 0)).with("scale", list(1.5, 1.5, 1.5)))
            .with("children", list(Members().with("prefab", modelPrefab(z.form)).with("name", "Model")));
    // The distance is taken from where the sign really stands, so it stays right if the caller
    // moves the sign nearer than kSignLead. A zone at 70 with its sign at 20 announces 50.
    json fields =
        Members().with("form", std::string(nameOf(z.form))).with("distance", z.from - at).with("length", z.length).with("stops", z.stops);
    // Racers arrive from lower z, so the face lies on the low side of the board, from 0.11 to 0.13
    // against the board's 0.13 to 0.27. It is 0.4 smaller each way, leaving a 0.2 m border in the
    // board's colour.
    return Members()
        .with("name", z.name + "Sign")
        .with("transform", atPosition(list(-5.0, 0.0, at)))
        .with("components", list(component("ZoneSign", std::move(fields))))
        .with("children", list(shapedBoxAt("Post", list(-0.6, 1.6, 0.2), list(0.2, 3.2, 0.2), "#5a5a5e", "Cylinder"),
                               boxAt("Board", list(-0.6, 4.3, 0.2), list(4.4, 3.0, 0.14), board),
                               boxAt("Face", list(-0.6, 4.3, 0.12), list(4.0, 2.6, 0.02), "#fbfbf2"), std::move(picture)));
}

// The reset path is built from the name, so it only resolves if the object keeps that name and its
// child stays "Reset". That child ends up at height 0.5, the same as Start, and 0.5 m past z.
json checkpoint(const std::string& name, float z) {
    return Members()
        .with("name", name)
        .with("transform", atPosition(list(0, 1.5, z)))
        .with("components",
              list(trigger(list(kTrackWidth, 3, 1)), component("checkPoints", Members().with("resetPosition", "./" + name + "/Reset"))))
        .with("children", list(Members().with("name", "Reset").with("transform", atPosition(list(0, -1.0, 0.5))),
                               shapedBoxAt("Flag", list(4.3, 0.5, 0), list(0.2, 4, 0.2), "#ffdd33", "Cylinder")));
}

// GroundStart covers -10 to 2 and stops at kStartZ, where the caller's lead-in ground has to take
// over. StartMarker's trigger is centred at 5, 3 m past the start position. Its cm path names an
// object that none of these pieces create.
void startPieces(std::vector<json>& into) {
    into.push_back(Members().with("name", "Start").with("transform", atPosition(list(0, 0.5, kStartZ))));
    into.push_back(ground("GroundStart", kStartZ - 12.0f, 12.0f, surfaceColour("road")));
    into.push_back(Members()
                       .with("name", "StartMarker")
                       .with("transform", atPosition(list(0, 1.5, 5)))
                       .with("components", list(trigger(list(kTrackWidth, 3, 1)),
                                                component("CarTrigger", Members().with("cm", "Characters/Character0/Body")))));
}

// finishZ is the centre of the finish trigger and the start of the run-out, so the caller's ground
// must reach it. The out-of-bounds trigger is sized from it as well: for a finish at 166 it is
// centred at 83 and 566 long, reaching from -200 to 366, 200 m beyond the finish, at heights -27
// to -23.
void finishPieces(float finishZ, std::vector<json>& into) {
    into.push_back(Members()
                       .with("name", "Finish")
                       .with("tag", "Finish")
                       .with("transform", atPosition(list(0, 1.5, finishZ)))
                       .with("components", list(trigger(list(kTrackWidth, 3, 2))))
                       .with("children", list(boxAt("Banner", list(0, 2.2, 0), list(8.6, 0.6, 0.2), "#ffffff"),
                                              boxAt("PostLeft", list(-4.3, 0.5, 0), list(0.25, 4, 0.25), "#222222"),
                                              boxAt("PostRight", list(4.3, 0.5, 0), list(0.25, 4, 0.25), "#222222"))));
    const float runOutCentre = finishZ + 0.5f * kRunOutLength;
    json runOut = ground("RunOut", finishZ, kRunOutLength, "#9aa59a");
    runOut["transform"]["position"] = list(0, -0.5, runOutCentre);
    into.push_back(std::move(runOut));
    // Shifted by 8 and shortened by 16, the sand leaves the first 16 m after the finish bare and
    // covers the remaining 60 to the run-out's end. Its top is at 0.022, just above the ground.
    into.push_back(boxAt("Sand", list(0, 0.012, runOutCentre + 8.0f), list(kTrackWidth, 0.02, kRunOutLength - 16.0f), "#e0c890"));
    // Solid, and placed half its depth beyond the run-out, so its near face closes the track
    // exactly 76 m after the finish.
    into.push_back(Members()
                       .with("name", "TyreWall")
                       .with("transform", placed(list(0, 1.0, finishZ + kRunOutLength + 0.5f), list(kTrackWidth, 2, 1)))
                       .with("components", list(component("BoxCollider"), renderer("#d93030"))));
    // Whatever leaves the track ends the level rather than falling for ever.
    into.push_back(Members()
                       .with("name", "OutOfBounds")
                       .with("tag", "failed")
                       .with("transform", atPosition(list(0, -25, 0.5f * finishZ)))
                       .with("components", list(trigger(list(80, 4, finishZ + 400.0f)))));
}

}  // namespace mr::game::campaign
