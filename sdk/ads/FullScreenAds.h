#pragma once
// The four full-screen ad kinds. A loaded ad is shown once: can-show is false after a show (the
// ad is spent) and after destroy. Events may arrive on another thread (CallbackDelivery.h).
#include "sdk/ads/AdTypes.h"
#include "sdk/core/SdkEvent.h"

#include <functional>
#include <optional>
#include <string>

namespace mr::sdk {

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr AdFormat kAllFullScreenFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded,
                                                     AdFormat::RewardedInterstitial, AdFormat::AppOpen};
// "interstitial", "rewarded", "rewardedInterstitial", "appOpen".
const char* toString(AdFormat format);
std::optional<AdFormat> adFormatFromName(const std::string& name);

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    virtual AdFormat format() const = 0;
    virtual const std::string& adUnitId() const = 0;
    // True while the ad is loaded, not shown yet and not destroyed.
    virtual bool canShowAd() const = 0;
    virtual void destroy() = 0;

    SdkEvent<> onAdFullScreenContentOpened;
    SdkEvent<> onAdFullScreenContentClosed;
    SdkEvent<> onAdImpressionRecorded;
    SdkEvent<> onAdClicked;
    SdkEvent<const AdError&> onAdFullScreenContentFailed;  // failed to show
    SdkEvent<const AdValue&> onAdPaid;
};

class InterstitialAd : public FullScreenAd {
public:
    AdFormat format() const override { return AdFormat::Interstitial; }
    virtual void show() = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    AdFormat format() const override { return AdFormat::AppOpen; }
    virtual void show() = 0;
};

// Receives the reward the user earned, or nullopt when the SDK grants none.
using RewardCallback = std::function<void(std::optional<Reward>)>;

class RewardedAd : public FullScreenAd {
public:
    AdFormat format() const override { return AdFormat::Rewarded; }
    virtual void show(RewardCallback onReward) = 0;
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    AdFormat format() const override { return AdFormat::RewardedInterstitial; }
    virtual void show(RewardCallback onReward) = 0;
};

}  // namespace mr::sdk
