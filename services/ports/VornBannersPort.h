#pragma once
// What the facade and the remote configuration need of the banner manager (ads/): the start-up
// defaults it hands over, the remembered early request, the adaptive switch and the four banner
// operations. The manager derives from this and registers itself as "VornBanners"; the facade
// finds it among the loaded objects, so the services layer never includes the ads layer.
#include "engine/core/Component.h"
#include "services/SdkTypes.h"

namespace mr::services {

class VornBannersPort : public Behaviour {
public:
    // A simple banner was asked for before the ads SDK had started; read and cleared by the
    // facade's SDK completion (main thread).
    bool bannerCalledBeforeInit = false;
    AdSize CurrentSimpleBannerSize = standardBannerSize();
    AdPosition CurrentSimpleBannerPosition = kTopPosition;
    bool CurrentBannerTypeIsAdaptive = false;
    // Remote key "SDKisBannerAdaptive".
    bool isBannerAdaptive = true;

    virtual void ShowBanner(AdSize adSize, AdPosition bannerPosition, bool overRideFirebaseSize) = 0;
    virtual void showBigBanner(AdPosition bigBannerPosition) = 0;
    virtual void hideBanner() = 0;
    virtual void hideBigBanner() = 0;
};

}  // namespace mr::services
