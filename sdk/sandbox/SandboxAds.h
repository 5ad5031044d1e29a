/*
 * Declares the ads interface the app calls and the functions through which the sandbox acts on the
 * same ads. Both work on one shared Core, so an ad loaded through SandboxAds can be found,
 * answered or closed by the free functions.
 */
#pragma once
// The sandbox's ads SDK.
#include "sdk/ads/Ads.h"
#include "sdk/sandbox/Sandbox.h"
#include "sdk/sandbox/SandboxCore.h"

#include <memory>

namespace mr::sdk {

class SandboxAds final : public Ads {
public:
    explicit SandboxAds(std::shared_ptr<Core> core) : core_(std::move(core)) {}

    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
    AdSize currentOrientationAnchoredAdaptiveBannerSize(int width) override;
    void loadInterstitial(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<InterstitialAd> onLoaded) override;
    void loadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     AdLoadCallback<AppOpenAd> onLoaded) override;
    void loadRewarded(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<RewardedAd> onLoaded) override;
    void loadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  AdLoadCallback<RewardedInterstitialAd> onLoaded) override;

private:
    // Kind is the sandbox's own ad class, Ad the interface the app's completion receives. The body
    // is in SandboxAds.cpp, so it can be used only there.
    template <class Kind, class Ad>
    void load(AdFormat format, const std::string& unit, AdLoadCallback<Ad> onLoaded);

    std::shared_ptr<Core> core_;
};

// Refuses with not_found while another ad is on screen. Success means the show was started; a
// scenario with fail_show still makes it fail.
SandboxReply showSampleAd(const std::shared_ptr<Core>& core, AdFormat format, const std::string& unit);

// The user's action on the ad of `format` on screen.
SandboxReply actOnShownAd(Core& core, AdFormat format, AdAction action);
// Answers the oldest load of `format` that waits for the driver.
bool completeWaitingLoad(Core& core, std::deque<std::function<void(Fill, const std::string&)>>& queue, Fill fill,
                         const std::string& message);

}  // namespace mr::sdk
