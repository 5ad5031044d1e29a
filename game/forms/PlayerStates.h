#pragma once
// One vehicle form of a character (a child object per form; one is active at a time). It names
// its kind, drives the character's forward speed through tweens, pushes the body down when it
// speeds up, plays its sound and keeps its own local pose across switches.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/AvailableState.h"

#include <glm/vec3.hpp>

namespace mr::game {

class CharacterMovement;

class PlayerStates : public Behaviour {
public:
    static void describe(TypeBuilder<PlayerStates>& t);

    AvailableState Current_Player = AvailableState::MAN;  // the kind zones compare
    glm::vec3 vehicleDefaultRotation{0.0f};               // local Euler degrees
    WeakRef<CharacterMovement> cm;
    float maxSpeed = 0.0f;        // in the form a zone demands
    float minSpeed = 0.0f;        // in a zone demanding another form, and after leaving a zone
    float startSpeed = 0.0f;      // after the form becomes active
    float changeTime = 0.0f;      // seconds of the start and speed-up tweens
    float decreasDuration = 0.0f; // seconds of the slow-down tween
    WeakRef<Rigidbody> rb;
    float downforce = 200.0f;
    WeakRef<AudioSource> sorce;
    glm::vec3 defualtPosition{0.0f};  // local position when last enabled
    glm::vec3 defualtRotation{0.0f};  // local Euler degrees when last enabled

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Start_Speed();
    void Speed_Increaase();
    void Speed_Decreaase();
    void Totally_Stop();
    void Set_DefaultRotation();
    void playsound();

private:
    void speedTween(float to, float duration);
};

}  // namespace mr::game
