#pragma once
// What the facade needs of the rewarded-video manager (ads/), which derives from this and
// registers itself as "VornRewardedVideo".
#include "engine/core/Component.h"

#include <functional>

namespace mr::services {

class VornRewardedVideoPort : public Behaviour {
public:
    // Starts a load and returns at once.
    virtual void loadRewardedVideoAds() = 0;
    // Either callback may be empty.
    virtual void showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                                      std::function<void()> rewardedFailedCallback) = 0;
    // An ad is held and the ads SDK says it can be shown.
    virtual bool isRewardedVideoAdAvailable() = 0;
};

}  // namespace mr::services
