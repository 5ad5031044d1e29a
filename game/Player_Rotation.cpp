/*
 * Binds a rotation and its form kind to the keys used in scene records.
 */
#include "game/Player_Rotation.h"

#include "engine/reflect/FieldCodec.h"

namespace mr::game {

void Player_Rotation::describe(RecordBuilder<Player_Rotation>& r) {
    r.field("vehicleRotation", &Player_Rotation::vehicleRotation).field("vehicle_Type", &Player_Rotation::vehicle_Type);
}

}  // namespace mr::game
