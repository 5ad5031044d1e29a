#include "game/forms/FormTweens.h"

#include "engine/core/Engine.h"
#include "engine/modules/TweenModule.h"
#include "engine/tween/TweenStore.h"
#include "game/forms/PlayerStates.h"
#include "game/player/CharacterMovement.h"

namespace mr::game {

namespace {

// One setter type for every speed tween, so they share one lane of the store: among tweens of
// one lane the newest writes last, which is what lets a zone's latest speed-up win.
// Only stores the speed, which is read by the next physics step, after the tween pass: older
// speed tweens that a newer one outlasts can be dropped.
struct SpeedSetter {
    static constexpr bool kLastWriteWins = true;
    CharacterMovement* movement;
    void operator()(float v) const { movement->moveSpeed = v; }
};

struct LocalRotationSetter {
    Transform* transform;
    void operator()(const glm::quat& q) const { transform->setLocalRotation(q); }
};

}  // namespace

void startSpeedTween(CharacterMovement& movement, float target, float duration) {
    CharacterMovement* m = &movement;
    TweenOptions options;
    options.owner = m;
    tweensOf(movement.engine()).to([m] { return m->moveSpeed; }, SpeedSetter{m}, target, duration, options);
}

void stopSpeedTweens(CharacterMovement& movement) { tweensOf(movement.engine()).killOwner(&movement); }

void startLocalRotationTween(PlayerStates& form, const glm::quat& local, float duration) {
    Transform* t = &form.transform();
    TweenOptions options;
    options.owner = &form;
    tweensOf(form.engine()).to([t] { return t->localRotation(); }, LocalRotationSetter{t}, local, duration, options);
}

void stopRotationTweens(PlayerStates& form) { tweensOf(form.engine()).killOwner(&form); }

}  // namespace mr::game
