#pragma once
// What the facade and the remote configuration need of the app-open manager (ads/), which
// derives from this and registers itself as "VornOpenAds".
#include "engine/core/Component.h"

#include <atomic>

namespace mr::services {

class VornOpenAdsPort : public Behaviour {
public:
    // Remote key "SDKMultipleOpenAds".
    bool ShowMultipleOpenAds = true;
    // Remote key "SDKmaxWaitToShowOpenAd": longest wait on the first scene, seconds.
    float maxWaitToShowOpenAd = 7.0f;
    // Raised by the remote configuration when its values are applied or found missing; the
    // manager's per-frame step lowers it and starts the app-open start-up.
    std::atomic<bool> CallFromFirebase_StartOpenAdFuntionality{false};

    // Called by the facade with true each time the app regains focus.
    virtual void checkForOpenAdsOnStateChanged(bool focus) = 0;
};

}  // namespace mr::services
