#pragma once
// A track zone that demands a kind of form. While the player stays in it, the player speeds up
// in the demanded form and otherwise slows down or stops; a decision zone also limits the form
// buttons to a list of form numbers while the player is inside.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/AvailableState.h"
#include "game/Player_Rotation.h"

#include <cstdint>
#include <vector>

namespace mr::game {

class TriggerPlayer : public Behaviour {
public:
    static void describe(TypeBuilder<TriggerPlayer>& t);

    AvailableState state = AvailableState::MAN;        // the kind demanded
    bool isStop = false;                               // other kinds stop dead instead of slowing
    bool isJustDecideTowhichType = false;              // a decision zone
    AvailableState notRequired = AvailableState::MAN;  // a kind stopped dead (unless it is `state`)
    std::vector<std::int32_t> requiredPlayer;          // form numbers allowed inside a decision zone
    std::vector<Player_Rotation> rotations;            // per-kind rotations, handed on unapplied

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The racer has been in this zone in the form it demands since it last came in: a stopping
    // zone's way is open to it then (see OnTriggerStay).
    bool passed() const { return passed_; }

private:
    bool passed_ = false;
};

}  // namespace mr::game
