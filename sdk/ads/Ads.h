#pragma once
// The mobile advertising SDK: initialisation, banner views and the loads of the four full-screen
// kinds. Completions may arrive on another thread (CallbackDelivery.h).
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/FullScreenAds.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mr::sdk {

// A load ends with an ad, or an error, or (rarely, but the layer must cope) neither.
template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

class Ads {
public:
    virtual ~Ads() = default;

    virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;

    virtual std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    // The anchored adaptive size for the current screen orientation at `width` (AdSize::kFullWidth
    // for the whole width of the screen).
    virtual AdSize currentOrientationAnchoredAdaptiveBannerSize(int width) = 0;

    virtual void loadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  AdLoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void loadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                             AdLoadCallback<AppOpenAd> onLoaded) = 0;
    virtual void loadRewarded(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<RewardedAd> onLoaded) = 0;
    virtual void loadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                          AdLoadCallback<RewardedInterstitialAd> onLoaded) = 0;
};

}  // namespace mr::sdk
