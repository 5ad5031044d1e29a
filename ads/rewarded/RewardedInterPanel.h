#pragma once
// The offer shown before a rewarded interstitial: counts down from `i` in real time (the game may
// be paused), then asks for the ad with `Reward` as its completed callback; the decline button
// may show an ordinary interstitial instead. Either way the panel closes, `i` goes back to 5 and
// the big banner is asked for at the bottom-left. The facade opens it and fills in the offer.
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "services/ports/RewardedInterPanelPort.h"

#include <cstdint>

namespace mr::ads {

class RewardedInterPanel : public services::RewardedInterPanelPort {
public:
    static constexpr std::int32_t kCountFrom = 5;

    static void describe(TypeBuilder<RewardedInterPanel>& t);

    WeakRef<Text> msg;  // the seconds left; optional
    std::int32_t i = kCountFrom;

    void OnEnable() override;
    // The decline button.
    void Nothanks();

private:
    Routine StartTimer();
    // Both exits: back to the start, closed, the big banner asked for.
    void close();

    RoutineHandle timer_;
};

}  // namespace mr::ads
