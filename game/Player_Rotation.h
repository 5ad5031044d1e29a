#pragma once
// A rotation meant for one kind of form, as track zones list them in scene data.
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/AvailableState.h"

#include <glm/vec3.hpp>

namespace mr::game {

struct Player_Rotation {
    glm::vec3 vehicleRotation{0.0f};  // Euler degrees
    AvailableState vehicle_Type = AvailableState::MAN;

    static void describe(RecordBuilder<Player_Rotation>& r);
};

}  // namespace mr::game
