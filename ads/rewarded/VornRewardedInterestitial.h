#pragma once
// The rewarded-interstitial placement: keeps at most one rewarded interstitial of the ads SDK
// loaded, shows it when asked (the stored flag that suppresses ads and the interstitial time gate
// do not apply), notes whether the reward was granted, and hands one of the caller's three
// callbacks (completed, not completed, failed) back on the frame loop. The facade starts the first
// load when the ads SDK has started and the placement is switched on.
//
// Threads: SDK callbacks run on the frame loop (callbackOnMainThread); the flags they raise are atomic and
// the callbacks a caller handed over are only touched and run on the frame loop.
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "sdk/ads/Ads.h"
#include "services/ports/VornRewardedInterestitialPort.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mr::ads {

class VornRewardedInterestitial : public services::VornRewardedInterestitialPort {
public:
    static void describe(TypeBuilder<VornRewardedInterestitial>& t);

    // The cached instance; when none is cached (or it has been destroyed), the first one among
    // `engine`'s loaded objects. May be null. It lives on the facade's object.
    static VornRewardedInterestitial* Instance(Engine& engine);

    std::function<void()> rewardedInterNotCompletedCallBack;
    std::function<void()> rewardedInterCompletedCallBack;
    std::function<void()> mrewardedInterFailedCallback;
    // Held until a successful load replaces it, also once spent.
    std::shared_ptr<sdk::RewardedInterstitialAd> rewardedInterstitialAd;
    std::atomic<bool> rewardedInterAdClosed{false};
    std::atomic<bool> rewardedInterAdCompleted{false};
    sdk::AdRequest RewardedInterRequest;
    std::atomic<bool> AdFailedtoShow{false};

    void loadRewardedInterestitial() override;
    void showRewardedIntertitial(std::function<void()> rewardedInterestitalCompleted,
                                 std::function<void()> rewardedInterestitalNotCompleted,
                                 std::function<void()> rewardedInterFailedCallback) override;
    bool isRewardedIntertitialAvailable() override;
    void log(const std::string& msg);

    void Awake() override;
    // The per-frame step: the outcome of a close, then the failed callback; both may act at once.
    void Update() override;

    // The load's completion, the reward and the five events of a loaded ad (the SDK's callbacks).
    void adLoadCallback(std::shared_ptr<sdk::RewardedInterstitialAd> ad, std::optional<sdk::AdError> error);
    void HandleUserEarnedReward(std::optional<sdk::Reward> reward);
    void RewardedInterHandleAdFailedToPresent(const sdk::AdError& error);
    void RewardedInterHandleAdDidPresent();
    void RewardedInterHandleAdDidDismiss();
    void RewardedInterHandlePaidEvent(const sdk::AdValue& value);
    void onAdClicked();

private:
    void attachHandlers(sdk::RewardedInterstitialAd& ad);
    void failedToPresentWithMessage(const std::string& message);
    void paidWithValue(const std::string& currency, std::int64_t value);
    void earnReward() { HandleUserEarnedReward(sdk::Reward{}); }

    static inline WeakRef<VornRewardedInterestitial> _Instance;
};

}  // namespace mr::ads
