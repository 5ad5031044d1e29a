/*
 * Watches which form the controller reports and, when it changes during a race, scales the new one
 * over time. Each frame compares the form with the last one seen, ends a running pop on a change,
 * then writes the scale for the elapsed time until popTime is reached. The form's own scale is
 * kept apart and multiplied afresh, so frames do not compound.
 */
#include "game/forms/SwitchPop.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "game/forms/PlayerStates.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mr::game {

void SwitchPop::describe(TypeBuilder<SwitchPop>& t) {
    t.field("popTime", &SwitchPop::popTime).field("startScale", &SwitchPop::startScale).field("overshoot", &SwitchPop::overshoot);
}

float SwitchPop::scaleAt(float t) const {
    if (!(popTime > 0.0f) || t >= popTime) return 1.0f;
    const float s = std::clamp(t / popTime, 0.0f, 1.0f);
    // Grows from startScale to 1 and swings past it by `overshoot` once on the way.
    const float grow = startScale + (1.0f - startScale) * s;
    // With the defaults, t = 0.14 gives s = 0.5, grow = 0.8 and a scale of 0.98; t = 0.21 gives
    // 0.9 + 0.127, about 1.03.
    return grow + overshoot * std::sin(std::numbers::pi_v<float> * s);
}

void SwitchPop::restore() {
    if (PlayerStates* form = popping_.get()) form->transform().setLocalScale(baseScale_);
    popping_.reset();
    startedAt_ = -1.0;
}

void SwitchPop::OnDisable() { restore(); }

const PlayerController* SwitchPop::controller() {
    const std::uint64_t structure = engine().structureCount();
    if (structure != controllerStructure_) {
        controllerStructure_ = structure;
        controller_ = GetComponent<PlayerController>();
    }
    return controller_;
}

void SwitchPop::Update() {
    const PlayerController* controller = this->controller();
    PlayerStates* form = controller ? controller->GetCurrent_Player() : nullptr;
    if (form != seen_) {
        const bool pops = seen_ && constant::isGame_Start;
        seen_ = form;
        // Must run before baseScale_ is overwritten below: the interrupted form still needs the
        // old value to get back to its size.
        restore();
        if (pops && form) {
            popping_.reset(form);
            baseScale_ = form->transform().localScale();
            startedAt_ = engine().time().time();
        }
    }
    PlayerStates* popping = popping_.get();
    if (!popping) return;
    const float t = static_cast<float>(engine().time().time() - startedAt_);
    if (t >= popTime) {
        restore();
        return;
    }
    popping->transform().setLocalScale(baseScale_ * scaleAt(t));
}

}  // namespace mr::game
