#pragma once
// A character: owns its list of vehicle forms and keeps exactly one active, switches forms on
// request, reacts to track zones by speeding up, slowing down or stopping, and reports a finish
// or a failure to the gameplay screen.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/AvailableState.h"
#include "game/forms/PlayerStates.h"
#include "game/Player_Rotation.h"

#include <cstdint>
#include <vector>

namespace mr::game {

class TriggerPlayer;

// What the zone holding the racer made of its form on the last physics step, for the cues the
// player sees and hears; None outside zones.
enum class ZoneVerdict { None, Faster, Slower, Stopped };

struct ZoneCall {
    ZoneVerdict verdict = ZoneVerdict::None;
    AvailableState demanded = AvailableState::MAN;
    const TriggerPlayer* zone = nullptr;  // the zone that made it (only compared)
};

class PlayerController : public Behaviour {
public:
    static void describe(TypeBuilder<PlayerController>& t);

    std::int32_t startPlayer_no = 1;          // form number selected when enabled
    std::vector<WeakRef<PlayerStates>> totalPlayer;  // position = form number
    WeakRef<PlayerStates> currentPlayer;      // the active form
    std::vector<WeakRef<AudioSource>> audiosorce;

    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // Deactivates every form, then activates form `playerNo` if there is one at that position
    // (the form already active is thus restarted); otherwise leaves all forms inactive.
    void SetCurrent_Player(int playerNo);
    PlayerStates* GetCurrent_Player() const { return currentPlayer.get(); }
    // A zone's verdict on the active form: speed up in the demanded kind, stop dead when the zone
    // stops every other kind (or this one), slow down otherwise. The rotations are not applied.
    void Make_Decision(AvailableState available, bool isStop, const std::vector<Player_Rotation>& Desired_rotation,
                       AvailableState notrequired);
    void Reverse_Decision();
    void Rotation_Set_New(const std::vector<Player_Rotation>& Desired_rotation);
    void Rotation_Set_Default();
    void DisableAudioSorce();
    void EnableAudioSorce();

    const ZoneCall& lastZoneCall() const { return zoneCall_; }
    // The zone whose decision was the last one made (zones name themselves after deciding).
    void attributeLastCall(const TriggerPlayer* zone) { zoneCall_.zone = zone; }

    // A racer straddles two zones for the length of its body. The zone it is entering decides
    // then: once a zone further along the track (`alongZ`, the zone's position on the track)
    // takes the active form, the zones behind it no longer slow or stop that form.
    void noteAcceptingZone(float alongZ);
    bool acceptedAhead(float alongZ) const;

private:
    ZoneCall zoneCall_;
    const PlayerStates* acceptedForm_ = nullptr;  // the form a zone took, while it holds (only compared)
    float acceptedAlong_ = 0.0f;
};

}  // namespace mr::game
