#pragma once
// A roadside sign ahead of a track zone: it pictures the form the zone wants (the form's model
// stands on its board) and tells how far ahead the zone begins, how long it is and whether it
// stops every other form dead. It is all a player learns about a zone before reaching it; the
// HUD reads it aloud ("Boat in 40 m") and the autoplay bot plays from it alone.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/AvailableState.h"

namespace mr::game {

class ZoneSign : public Behaviour {
public:
    static void describe(TypeBuilder<ZoneSign>& t);

    AvailableState form = AvailableState::MAN;  // what the zone ahead wants
    float distance = 50.0f;  // metres along the track from the sign to the zone's start
    float length = 50.0f;    // the zone's length in metres
    bool stops = false;      // a wrong form stands still there instead of slowing down
    // Metres of gap in the track right after the zone (0: none). Its board shows a broken road
    // and the HUD and the wrong-form hint warn of it: a form too slow to jump it falls and fails.
    float gapAfter = 0.0f;

    // Where the zone it announces begins and ends along the track (world z).
    float zoneStart() const;
    float zoneEnd() const { return zoneStart() + length; }
};

}  // namespace mr::game
