/*
 * Drives the character's speed from the form that is told to act: enabling a form saves its pose
 * and starts a tween to the start speed, and later calls start further tweens towards the upper or
 * lower speed. These tweens write the same moveSpeed and none cancels another, so the newest one
 * running has the last word. Disabling puts the saved pose back.
 */
#include "game/forms/PlayerStates.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "game/forms/FormTweens.h"
#include "game/player/CharacterMovement.h"

namespace mr::game {

void PlayerStates::describe(TypeBuilder<PlayerStates>& t) {
    t.field("Current_Player", &PlayerStates::Current_Player)
        .field("vehicleDefaultRotation", &PlayerStates::vehicleDefaultRotation)
        .field("cm", &PlayerStates::cm)
        .field("maxSpeed", &PlayerStates::maxSpeed)
        .field("minSpeed", &PlayerStates::minSpeed)
        .field("startSpeed", &PlayerStates::startSpeed)
        .field("changeTime", &PlayerStates::changeTime)
        .field("decreasDuration", &PlayerStates::decreasDuration)
        .field("rb", &PlayerStates::rb)
        .field("downforce", &PlayerStates::downforce)
        .field("sorce", &PlayerStates::sorce)
        .field("defualtPosition", &PlayerStates::defualtPosition)
        .field("defualtRotation", &PlayerStates::defualtRotation)
        .handler("Start_Speed", &PlayerStates::Start_Speed)
        .handler("Speed_Increaase", &PlayerStates::Speed_Increaase)
        .handler("Speed_Decreaase", &PlayerStates::Speed_Decreaase)
        .handler("Totally_Stop", &PlayerStates::Totally_Stop)
        .handler("Set_DefaultRotation", &PlayerStates::Set_DefaultRotation)
        .handler("playsound", &PlayerStates::playsound);
}

void PlayerStates::OnEnable() {
    defualtPosition = transform().localPosition();
    defualtRotation = transform().localEulerAngles();
    Start_Speed();
}

// Puts back the pose OnEnable saved, so the next OnEnable starts from the same one and no drift
// builds up over switches.
void PlayerStates::OnDisable() {
    transform().setLocalPosition(defualtPosition);
    transform().setLocalEulerAngles(defualtRotation);
}

// Rotation tweens hold a bare pointer to this form's transform, so they must end with it; speed
// tweens are owned by the movement and carry on.
void PlayerStates::OnDestroy() { stopRotationTweens(*this); }

void PlayerStates::speedTween(float to, float duration) {
    if (CharacterMovement* movement = cm.get()) startSpeedTween(*movement, to, duration);
}

void PlayerStates::Start_Speed() { speedTween(startSpeed, changeTime); }

void PlayerStates::Speed_Increaase() {
    // ForceMode::Force acts over one physics step, so the push lasts only while calls keep coming.
    // Without a body the speed tween still starts.
    if (Rigidbody* body = rb.get()) body->AddForce({0.0f, -downforce, 0.0f}, ForceMode::Force);
    speedTween(maxSpeed, changeTime);
}

void PlayerStates::Speed_Decreaase() { speedTween(minSpeed, decreasDuration); }

void PlayerStates::Totally_Stop() {
    if (CharacterMovement* movement = cm.get()) movement->moveSpeed = 0.0f;
}

void PlayerStates::Set_DefaultRotation() {
    startLocalRotationTween(*this, quatFromEulerDegrees(vehicleDefaultRotation), 0.2f);
}

void PlayerStates::playsound() {
    if (!constant::isGame_Start) return;
    if (AudioSource* source = sorce.get()) source->Play();
}

}  // namespace mr::game
