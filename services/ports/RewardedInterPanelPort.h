#pragma once
// What the facade's rewarded-interstitial offer writes into the countdown panel (ads/), which
// derives from this and registers itself as "RewardedInterPanel". The facade then activates the
// panel's object; enabling the panel starts its countdown.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Text.h"

#include <functional>

namespace mr::services {

class RewardedInterPanelPort : public Behaviour {
public:
    WeakRef<Text> RewardMsg;       // the offer's message (scene)
    std::function<void()> Reward;  // passed on as the completed callback; may be empty
    bool NothankAd = true;         // declining shows an interstitial
};

}  // namespace mr::services
