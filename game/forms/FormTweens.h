#pragma once
// The tweens of the vehicle forms, kept in the engine's tween store: speed tweens that write a
// character's moveSpeed, and local-rotation tweens of a form's model. Many run at once (a zone
// starts one on every physics step); none replaces another.
#include "engine/tween/TweenStore.h"

#include <glm/gtc/quaternion.hpp>

namespace mr::game {

class CharacterMovement;
class PlayerStates;

// Tweens `movement.moveSpeed` from its value now to `target` over `duration` seconds of game time
// (ease-out quadratic); the last write is exactly `target`.
void startSpeedTween(CharacterMovement& movement, float target, float duration);
// Ends every speed tween that writes `movement`.
void stopSpeedTweens(CharacterMovement& movement);

// Turns `form`'s model to `local` by the shortest way over `duration` seconds.
void startLocalRotationTween(PlayerStates& form, const glm::quat& local, float duration);
// Ends every rotation tween of `form`.
void stopRotationTweens(PlayerStates& form);

}  // namespace mr::game
