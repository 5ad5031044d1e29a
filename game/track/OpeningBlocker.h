#pragma once
// The blocker of a stopping zone (a wall, rubble, a tunnel's plug) gives way to the form the zone
// wants: once the racer has been in the zone in that form and comes within `openAhead` metres of
// the blocker, every piece of dressing standing across the lane sinks into the ground within
// `openTime` seconds. A wrong form meets the blocker
// whole (the zone stops it at its start); the right one, and the camera behind it, never drive
// through solid-looking dressing.
//
// Sits on the zone's object beside its TriggerPlayer. The pieces are found by shape when the
// zone starts, so a level needs no list: any mesh under the zone that reaches into the lane
// (within `laneHalfWidth` of the zone's centre line) and rises more than `standsAbove` over the
// zone's floor. Side walls outside the lane and the road surface stay.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <vector>

namespace mr::game {

class TriggerPlayer;

class OpeningBlocker : public Behaviour {
public:
    static void describe(TypeBuilder<OpeningBlocker>& t);

    float laneHalfWidth = 3.0f;  // metres either side of the zone's centre line
    float standsAbove = 0.6f;    // metres over the zone's floor a piece must reach
    float sinkDepth = 4.6f;      // how far the pieces go down
    float openTime = 0.35f;      // seconds the sinking takes
    float openAhead = 15.0f;     // metres before the blocker's near face the racer sets it off

    void Start() override;
    void Update() override;

    bool opened() const { return openedAt_ >= 0.0; }
    // How many pieces of dressing give way (found at Start).
    std::size_t pieceCount() const { return pieces_.size(); }

private:
    struct Piece {
        WeakRef<GameObject> object;
        float baseY = 0.0f;
    };

    WeakRef<TriggerPlayer> zone_;
    std::vector<Piece> pieces_;
    float nearFaceZ_ = 0.0f;  // where the first piece begins along the track
    double openedAt_ = -1.0;
    bool done_ = false;
};

}  // namespace mr::game
