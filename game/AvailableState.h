#pragma once
// The kinds of vehicle a racer can turn into. A kind is not a form number: a form number is a
// position in one character's list of forms, and the scene decides which kind sits where.
#include "engine/reflect/EnumNames.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace mr::game {

enum class AvailableState : std::int32_t {
    MAN = 0,
    CAR = 1,
    SNOW_MOBILE = 2,
    CYCLE = 3,
    BOAT = 4,
    AIR_WING = 5,
    ROCKET_CAR = 6,
    TRACTOR = 7,
    DUMP_TRUCK = 8,
    HELICOPTER = 9,
    SKATEBOAT = 10,
    DIRT_BIKE = 11,
    TRAIN = 12,
    CUTTER_VAN = 13,
    LAWN_MOVER = 14,
    BULDOZER = 15,
    FIRE_TRUCK = 16,
    DRILLER = 17,
    TANK = 18,
};

inline constexpr int kAvailableStateCount = 19;

// The kind's name as scene files write it ("SNOW_MOBILE"); "" for a value outside the kinds.
std::string_view nameOf(AvailableState kind);
// The kind as players read it on buttons and signs ("Snow mobile"); "" outside the kinds.
std::string_view displayName(AvailableState kind);

}  // namespace mr::game

template <>
struct mr::EnumNames<mr::game::AvailableState> {
    using S = mr::game::AvailableState;
    static constexpr std::pair<const char*, S> values[] = {
        {"MAN", S::MAN},
        {"CAR", S::CAR},
        {"SNOW_MOBILE", S::SNOW_MOBILE},
        {"CYCLE", S::CYCLE},
        {"BOAT", S::BOAT},
        {"AIR_WING", S::AIR_WING},
        {"ROCKET_CAR", S::ROCKET_CAR},
        {"TRACTOR", S::TRACTOR},
        {"DUMP_TRUCK", S::DUMP_TRUCK},
        {"HELICOPTER", S::HELICOPTER},
        {"SKATEBOAT", S::SKATEBOAT},
        {"DIRT_BIKE", S::DIRT_BIKE},
        {"TRAIN", S::TRAIN},
        {"CUTTER_VAN", S::CUTTER_VAN},
        {"LAWN_MOVER", S::LAWN_MOVER},
        {"BULDOZER", S::BULDOZER},
        {"FIRE_TRUCK", S::FIRE_TRUCK},
        {"DRILLER", S::DRILLER},
        {"TANK", S::TANK},
    };
};
