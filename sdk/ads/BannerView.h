#pragma once
// A banner view: built for an ad unit, a size and a position; shown by the SDK once an ad has
// loaded into it; gone after destroy. Events may arrive on another thread (CallbackDelivery.h).
#include "sdk/ads/AdTypes.h"
#include "sdk/core/SdkEvent.h"

#include <string>

namespace mr::sdk {

class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void loadAd(const AdRequest& request) = 0;
    // Removes the view from the screen; later loads do nothing. Listeners stay until removed.
    virtual void destroy() = 0;
    virtual bool destroyed() const = 0;

    virtual const std::string& adUnitId() const = 0;
    virtual AdPosition position() const = 0;
    // The size the view was built with; adaptive sizes hold the width and height they got.
    virtual AdSize size() const = 0;

    SdkEvent<> onAdLoaded;
    SdkEvent<const AdError&> onAdLoadFailed;
    SdkEvent<> onAdOpened;  // the user opened the ad's landing page
    SdkEvent<> onAdClosed;  // ... and came back
    SdkEvent<const AdValue&> onAdPaid;
};

}  // namespace mr::sdk
