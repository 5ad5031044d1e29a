#pragma once
// Before the race starts, puts the racer into a form the level's first zone asks for, so no
// level opens with the "wrong form" cue on the start panel whatever the character's start form
// is. It acts once per screen, on the first frame in which the level and the racer are known.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::game {

class LevelController;
class TriggerPlayer;

class StartFormPicker : public Behaviour {
public:
    static void describe(TypeBuilder<StartFormPicker>& t);

    void OnEnable() override { done_ = false; }
    void Update() override;

    // The zone of `level` the racer meets first from its start position, or null.
    static const TriggerPlayer* firstZone(const LevelController& level);

private:
    bool done_ = false;
};

}  // namespace mr::game
