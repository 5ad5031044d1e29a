#pragma once
// The rewarded-video placement: keeps at most one rewarded ad of the ads SDK loaded, shows it when
// a caller asks (the stored flag that suppresses ads and the interstitial time gate do not apply:
// the user asked), notes whether the SDK granted the reward, and hands the caller's completed or
// failed callback back on the frame loop. It reloads after each close and after each request that
// finds the held ad not showable. The facade starts the first load when the ads SDK has started.
//
// Threads: SDK callbacks run on the frame loop (callbackOnMainThread); the flags they raise are atomic and
// the callbacks a caller handed over are only touched and run on the frame loop.
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "sdk/ads/Ads.h"
#include "services/ports/VornRewardedVideoPort.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mr::ads {

class VornRewardedVideo : public services::VornRewardedVideoPort {
public:
    static void describe(TypeBuilder<VornRewardedVideo>& t);

    // The cached instance; when none is cached (or it has been destroyed), the first one among
    // `engine`'s loaded objects. May be null. It lives on the facade's object.
    static VornRewardedVideo* Instance(Engine& engine);

    // The unit id of the latest load (the facade's RewardedVideo_Id at that moment).
    std::string currentRewardVideoAdID;
    // The rewarded ad held: loaded, or destroyed while its replacement loads (held but not
    // showable), or empty.
    std::shared_ptr<sdk::RewardedAd> rewardedVideoAd;
    sdk::AdRequest RewardedAdRequest;
    // The caller's completed and failed callbacks.
    std::function<void()> rewardedVideoAdCallbackAction;
    std::function<void()> mrewardedFailedCallback;
    // The SDK granted the reward for the ad on screen.
    std::atomic<bool> rewardedVideoAdisCompleted{false};
    // Request flags for the per-frame step: an ad has closed; a show found nothing showable.
    std::atomic<bool> rewardedVideoAdClosed{false};
    std::atomic<bool> rewardedVideoAdHasFailed{false};

    void loadRewardedVideoAds() override;
    void showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                              std::function<void()> rewardedFailedCallback) override;
    bool isRewardedVideoAdAvailable() override;
    void log(const std::string& msg);

    void Awake() override;
    // The per-frame step: the completed callback after a rewarded close, or the failed callback.
    void Update() override;

    // The load's completion, the reward and the six events of a loaded ad (the SDK's callbacks).
    void HandleRewardedAdLoaded(std::shared_ptr<sdk::RewardedAd> ad, std::optional<sdk::AdError> error);
    void HandleUserEarnedReward(std::optional<sdk::Reward> reward);
    void HandleRewardedAdOpening();
    void HandleRewardedAdClosed();
    void HandleRewardedAdImpressionRecorded();
    void HandleRewardedAdClicked();
    void HandleRewardedAdFailedToShow(const sdk::AdError& error);
    void HandleRewardedAdPaid(const sdk::AdValue& value);

private:
    void attachHandlers(sdk::RewardedAd& ad);
    // The error, paid and reward events as tools raise them.
    void failedToShowWithMessage(const std::string& message);
    void paidWithValue(const std::string& currency, std::int64_t value);
    void earnReward() { HandleUserEarnedReward(sdk::Reward{}); }

    static inline WeakRef<VornRewardedVideo> _Instance;
};

}  // namespace mr::ads
