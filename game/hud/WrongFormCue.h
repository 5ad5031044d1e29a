#pragma once
// Tells the player why the racer slows down or stands still: while a zone holds it in a wrong
// form, a short hint names the form to take and its key (and warns of a gap where the zone ends
// at one), and a buzz sounds once as it starts.
// It also keeps the tally the level summary reads: each zone that really held the racer back in a
// wrong form (slowed or stopped it for a moment a player feels), once.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace mr::game {

class TriggerPlayer;
class ZoneSign;
struct ZoneCall;

class WrongFormCue : public Behaviour {
public:
    static void describe(TypeBuilder<WrongFormCue>& t);

    WeakRef<Text> hint;          // its object is shown only while the cue holds
    WeakRef<AudioSource> sound;  // plays its clip once each time the cue starts

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    bool showing() const { return showing_; }
    // The zones that slowed or stopped the racer in a wrong form since the scene opened, each once.
    int wrongCount() const { return static_cast<int>(heldBack_.size()); }

    // How long a zone must go on slowing or stopping the racer before it counts: a switch made
    // as the HUD says never does.
    static constexpr double kFeltAfter = 0.25;

private:
    void tally(const ZoneCall& call, bool wrong);
    bool endsAtGap(const TriggerPlayer* zone) const;

    bool showing_ = false;
    const TriggerPlayer* holding_ = nullptr;  // the zone holding the racer back now (only compared)
    double holdingSince_ = 0.0;
    std::vector<const TriggerPlayer*> heldBack_;  // only compared
    int shownKind_ = -1;  // what the hint's line names now
    int shownNumber_ = -1;
    const TriggerPlayer* shownZone_ = nullptr;
    std::vector<WeakRef<const ZoneSign>> gapSigns_;  // signs of zones that end at a gap
    bool shownPad_ = false;  // the hint named the gamepad's button
    std::string line_;
};

}  // namespace mr::game
