/*
 * Derives the announced zone's place from the sign's own position, so moving the sign moves both
 * ends.
 */
#include "game/track/ZoneSign.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr::game {

void ZoneSign::describe(TypeBuilder<ZoneSign>& t) {
    t.field("form", &ZoneSign::form)
        .field("distance", &ZoneSign::distance)
        .field("length", &ZoneSign::length)
        .field("stops", &ZoneSign::stops)
        .field("gapAfter", &ZoneSign::gapAfter);
}

// A sign at z 100 with the defaults gives 150, and zoneEnd 200.
float ZoneSign::zoneStart() const { return transform().position().z + distance; }

}  // namespace mr::game
