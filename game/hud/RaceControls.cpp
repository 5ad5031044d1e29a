#include "game/hud/RaceControls.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "game/level/GamePlay.h"

namespace mr::game {

void RaceControls::describe(TypeBuilder<RaceControls>& t) { t.field("gameplay", &RaceControls::gameplay); }

bool RaceControls::racing() const {
    const GamePlay* g = gameplay.get();
    return g && constant::isGame_Start && !g->once && shown(g->innerPanel);
}

bool RaceControls::paused() const {
    const GamePlay* g = gameplay.get();
    return g && shown(g->pausePanel);
}

void RaceControls::Update() {
    const Input* input = engine().findModule<Input>();
    GamePlay* g = gameplay.get();
    if (!input || (!input->anyKeyDown() && !input->anyButtonDown()) || !g) return;
    // A gamepad's Start button pauses and resumes as Escape does.
    if (!input->GetKeyDown("Escape") && !input->GetButtonDown("PadStart")) return;
    if (!racing()) return;
    if (paused()) {
        g->ResumeBtnPressed();
    } else {
        g->PausebtnPressed();
    }
}

void RaceControls::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    // The race stays paused when the focus comes back: the player resumes it when ready.
    if (GamePlay* g = gameplay.get(); g && racing() && !paused()) g->PausebtnPressed();
}

}  // namespace mr::game
