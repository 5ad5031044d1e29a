/*
 * Turns a kind into text in two ways: scene-file names come from a search of the enum's name
 * table, player-facing names from an array indexed by the enum value.
 */
#include "game/AvailableState.h"

#include <array>

namespace mr::game {

namespace {

// Row order must follow the enum's numeric values, since displayName indexes by them: HELICOPTER
// is 9 and picks the tenth entry, "Helicopter".
constexpr std::array<std::string_view, kAvailableStateCount> kDisplayNames{
    "Man",        "Car",        "Snow mobile", "Bicycle",    "Boat",       "Air wing",  "Rocket car",
    "Tractor",    "Dump truck", "Helicopter",  "Skateboard", "Dirt bike",  "Train",     "Cutter van",
    "Lawn mower", "Bulldozer",  "Fire truck",  "Driller",    "Tank",
};

}  // namespace

std::string_view nameOf(AvailableState kind) {
    for (const auto& [name, value] : EnumNames<AvailableState>::values) {
        if (value == kind) return name;
    }
    return "";
}

}  // namespace mr::game

namespace mr::game {

std::string_view displayName(AvailableState kind) {
    const auto index = static_cast<std::int32_t>(kind);
    if (index < 0 || index >= kAvailableStateCount) return "";
    return kDisplayNames[static_cast<std::size_t>(index)];
}

}  // namespace mr::game
