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

TweenStore* tweenStoreOf(Engine& engine) { return &tweensOf(engine); }

void startSpeedTween(CharacterMovement& movement, float target, float duration) {
    TweenStore* store = tweenStoreOf(movement.engine());
    if (!store) return;
    CharacterMovement* m = &movement;
    TweenOptions options;
    options.owner = m;
    store->to([m] { return m->moveSpeed; }, SpeedSetter{m}, target, duration, options);
}

void stopSpeedTweens(CharacterMovement& movement) {
    if (TweenStore* store = tweenStoreOf(movement.engine())) store->killOwner(&movement);
}

void startLocalRotationTween(PlayerStates& form, const glm::quat& local, float duration) {
    TweenStore* store = tweenStoreOf(form.engine());
    if (!store) return;
    Transform* t = &form.transform();
    TweenOptions options;
    options.owner = &form;
    store->to([t] { return t->localRotation(); }, LocalRotationSetter{t}, local, duration, options);
}

void stopRotationTweens(PlayerStates& form) {
    if (TweenStore* store = tweenStoreOf(form.engine())) store->killOwner(&form);
}

}  // namespace mr::game
