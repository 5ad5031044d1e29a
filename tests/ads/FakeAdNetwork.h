#pragma once
// An ads SDK back end that the test answers by hand: every load waits until the test completes it
// (with an ad, an error or neither), shown ads stay on screen until the test raises their events,
// and banner views are recorded as they are built. Answers and events are delivered as a real SDK
// would: posted to the main-thread queue (they run at the start of the next frame), or run on a
// worker thread while the test waits. The ads SDK's start and the other outside SDKs are the
// sandbox's.
//
// It stays beside the sandbox for the ad formats because the placements' tests raise each event
// of a shown ad on its own, in orders a shown sandbox ad never takes (a close without an opening,
// an impression or a click before the opening, events of an ad the placement has destroyed; the
// sandbox raises the opening, the impression and the paid event itself as an ad shows), and read
// back what the placement did with the very ad object it was handed (shown how often,
// destroyed).
#include "sdk/core/CallbackDelivery.h"
#include "sdk/core/Platform.h"
#include "sdk/sandbox/Scenario.h"
#include "tests/services/SandboxBackEnd.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::ads::test {

// How a load is answered: an ad, an error or neither (the sandbox's answers).
using sdk::Fill;

template <class Base>
class FakeFullScreenAd final : public Base {
public:
    explicit FakeFullScreenAd(std::string unit) : unit_(std::move(unit)) {}
    const std::string& adUnitId() const override { return unit_; }
    bool canShowAd() const override { return !shown && !destroyed; }
    void destroy() override { destroyed = true; }
    void show() override {
        ++shows;
        shown = true;
    }
    int shows = 0;
    bool shown = false;
    bool destroyed = false;

private:
    std::string unit_;
};

using FakeInterstitial = FakeFullScreenAd<sdk::InterstitialAd>;
using FakeAppOpen = FakeFullScreenAd<sdk::AppOpenAd>;

// A rewarded kind: the show keeps the reward callback for the test to grant (or refuse) a reward.
template <class Base>
class FakeRewardedKind final : public Base {
public:
    explicit FakeRewardedKind(std::string unit) : unit_(std::move(unit)) {}
    const std::string& adUnitId() const override { return unit_; }
    bool canShowAd() const override { return !shown && !destroyed; }
    void destroy() override { destroyed = true; }
    void show(sdk::RewardCallback onReward) override {
        ++shows;
        shown = true;
        rewardCallback = std::move(onReward);
    }
    int shows = 0;
    bool shown = false;
    bool destroyed = false;
    sdk::RewardCallback rewardCallback;

private:
    std::string unit_;
};

using FakeRewarded = FakeRewardedKind<sdk::RewardedAd>;
using FakeRewardedInter = FakeRewardedKind<sdk::RewardedInterstitialAd>;

class FakeBannerView final : public sdk::BannerView {
public:
    FakeBannerView(std::string unit, sdk::AdSize size, sdk::AdPosition position)
        : unit_(std::move(unit)), size_(size), position_(position) {}
    void loadAd(const sdk::AdRequest&) override { ++loads; }
    void destroy() override { destroyed_ = true; }
    bool destroyed() const override { return destroyed_; }
    const std::string& adUnitId() const override { return unit_; }
    sdk::AdPosition position() const override { return position_; }
    sdk::AdSize size() const override { return size_; }
    int loads = 0;

private:
    std::string unit_;
    sdk::AdSize size_;
    sdk::AdPosition position_;
    bool destroyed_ = false;
};

struct AppOpenLoad {
    std::string unit;
    ScreenOrientation orientation;
};

class FakeAdNetwork final : public sdk::Platform, private sdk::Ads {
public:
    // The size an adaptive banner gets at full width.
    static constexpr int kAdaptiveWidth = 360;
    static constexpr int kAdaptiveHeight = 56;

    // `scenario.thread` chooses the callback thread of both; with `failingEvent`, analytics
    // refuses that event.
    FakeAdNetwork(Engine& engine, sdk::Scenario scenario, const std::string& failingEvent);
    ~FakeAdNetwork() override;

    const char* backendName() const override { return "fake"; }
    sdk::CallbackThread callbackThread() const override { return thread_; }
    sdk::Ads& ads() override { return *this; }
    sdk::Consent& consent() override { return services_->consent(); }
    sdk::RemoteConfig& remoteConfig() override { return services_->remoteConfig(); }
    sdk::Analytics& analytics() override { return services_->analytics(); }
    sdk::StoreReview& storeReview() override { return services_->storeReview(); }
    sdk::NativeBridge& nativeBridge() override { return services_->nativeBridge(); }
    void frameEnded() override { services_->frameEnded(); }

    // The sandbox behind the facade's own calls (analytics events land in its store).
    sdk::Sandbox& services() { return *sandbox_; }

    // ---- What the layer asked for ----
    int interstitialLoads() const { return interstitialLoads_; }
    int pendingInterstitials() const { return static_cast<int>(interstitialPending_.size()); }
    const std::vector<std::string>& interstitialUnits() const { return interstitialUnits_; }
    int appOpenLoads() const { return static_cast<int>(appOpenRequests_.size()); }
    int pendingAppOpens() const { return static_cast<int>(appOpenPending_.size()); }
    const std::vector<AppOpenLoad>& appOpenRequests() const { return appOpenRequests_; }
    const std::vector<std::shared_ptr<FakeBannerView>>& banners() const { return banners_; }
    int rewardedLoads() const { return static_cast<int>(rewardedUnits_.size()); }
    int pendingRewarded() const { return static_cast<int>(rewardedPending_.size()); }
    const std::vector<std::string>& rewardedUnits() const { return rewardedUnits_; }
    int rewardedInterLoads() const { return static_cast<int>(rewardedInterUnits_.size()); }
    int pendingRewardedInters() const { return static_cast<int>(rewardedInterPending_.size()); }
    // Views built and not destroyed.
    std::vector<std::shared_ptr<FakeBannerView>> liveBanners() const;

    // ---- Answers (delivered as the SDK delivers them) ----
    // Answers the oldest pending load; returns the ad it delivered (null for an error or empty).
    std::shared_ptr<FakeInterstitial> completeInterstitial(Fill fill = Fill::Ad, const std::string& message = "No fill");
    std::shared_ptr<FakeAppOpen> completeAppOpen(Fill fill = Fill::Ad, const std::string& message = "No fill");
    std::shared_ptr<FakeRewarded> completeRewarded(Fill fill = Fill::Ad, const std::string& message = "No fill");
    std::shared_ptr<FakeRewardedInter> completeRewardedInter(Fill fill = Fill::Ad, const std::string& message = "No fill");
    // Runs `event` (raising an ad's or a view's event) the way callbacks are delivered.
    void deliver(std::function<void()> event);

private:
    void initialize(std::function<void(const sdk::InitializationStatus&)> onComplete) override;
    std::shared_ptr<sdk::BannerView> createBannerView(const std::string& adUnitId, sdk::AdSize size,
                                                      sdk::AdPosition position) override;
    sdk::AdSize currentOrientationAnchoredAdaptiveBannerSize(int width) override;
    void loadInterstitial(const std::string& adUnitId, const sdk::AdRequest& request,
                          sdk::AdLoadCallback<sdk::InterstitialAd> onLoaded) override;
    void loadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const sdk::AdRequest& request,
                     sdk::AdLoadCallback<sdk::AppOpenAd> onLoaded) override;
    void loadRewarded(const std::string& adUnitId, const sdk::AdRequest& request,
                      sdk::AdLoadCallback<sdk::RewardedAd> onLoaded) override;
    void loadRewardedInterstitial(const std::string& adUnitId, const sdk::AdRequest& request,
                                  sdk::AdLoadCallback<sdk::RewardedInterstitialAd> onLoaded) override;

    Engine& engine_;
    sdk::CallbackThread thread_;
    sdk::Sandbox* sandbox_ = nullptr;  // set as services_ is made, so declared before it
    std::unique_ptr<sdk::Platform> services_;
    std::unique_ptr<sdk::CallbackDelivery> delivery_;
    int interstitialLoads_ = 0;
    std::vector<std::string> interstitialUnits_;
    std::deque<std::pair<std::string, sdk::AdLoadCallback<sdk::InterstitialAd>>> interstitialPending_;
    std::vector<AppOpenLoad> appOpenRequests_;
    std::deque<std::pair<std::string, sdk::AdLoadCallback<sdk::AppOpenAd>>> appOpenPending_;
    std::vector<std::shared_ptr<FakeBannerView>> banners_;
    std::vector<std::string> rewardedUnits_;
    std::deque<std::pair<std::string, sdk::AdLoadCallback<sdk::RewardedAd>>> rewardedPending_;
    std::vector<std::string> rewardedInterUnits_;
    std::deque<std::pair<std::string, sdk::AdLoadCallback<sdk::RewardedInterstitialAd>>> rewardedInterPending_;
};

}  // namespace mr::ads::test
