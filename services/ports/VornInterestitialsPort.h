#pragma once
// What the facade needs of the interstitial manager (ads/), which derives from this and registers
// itself as "VornInterestitials".
#include "engine/core/Component.h"

#include <functional>

namespace mr::services {

class VornInterestitialsPort : public Behaviour {
public:
    // Starts a load and returns at once.
    virtual void loadInterestitials() = 0;
    // True when an interstitial was shown; `interAdClosed` may be empty.
    virtual bool ShowInterestitial(std::function<void()> interAdClosed) = 0;
};

}  // namespace mr::services
