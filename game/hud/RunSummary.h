#pragma once
// The level-complete panel's line about how the race went: every form on time, or how many
// zones the racer met in a wrong form.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Text.h"
#include "game/hud/WrongFormCue.h"

namespace mr::game {

class RunSummary : public Behaviour {
public:
    static void describe(TypeBuilder<RunSummary>& t);

    WeakRef<Text> text;
    WeakRef<WrongFormCue> cue;

    void OnEnable() override;
};

}  // namespace mr::game
