#pragma once
// What the facade needs of the rewarded-interstitial manager (ads/), which derives from this and
// registers itself as "VornRewardedInterestitial".
#include "engine/core/Component.h"

#include <functional>

namespace mr::services {

class VornRewardedInterestitialPort : public Behaviour {
public:
    // Starts a load and returns at once.
    virtual void loadRewardedInterestitial() = 0;
    // Any callback may be empty.
    virtual void showRewardedIntertitial(std::function<void()> rewardedInterestitalCompleted,
                                         std::function<void()> rewardedInterestitalNotCompleted,
                                         std::function<void()> rewardedInterFailedCallback) = 0;
    // An ad is held and the ads SDK says it can be shown.
    virtual bool isRewardedIntertitialAvailable() = 0;
};

}  // namespace mr::services
