#pragma once
// A splash scene with the services object (the facade and stand-in managers that record what the
// facade asks of them), on a quiet engine with in-memory preferences, a simulated wall clock and
// the SDK sandbox answering at once. A second scene, "Menu", is there to move to.
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"
#include "services/ports/RewardedInterPanelPort.h"
#include "services/ports/VornBannersPort.h"
#include "services/ports/VornInterestitialsPort.h"
#include "services/ports/VornOpenAdsPort.h"
#include "services/ports/VornReviewPort.h"
#include "services/ports/VornRewardedInterestitialPort.h"
#include "services/ports/VornRewardedVideoPort.h"
#include "services/VornUtility.h"
#include "tests/services/SandboxBackEnd.h"
#include "tests/support/LogProbe.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace mr::services::test {

using Calls = std::vector<std::string>;

struct FakeBanners final : VornBannersPort {
    static void describe(TypeBuilder<FakeBanners>&) {}
    Calls* calls = nullptr;
    void ShowBanner(AdSize size, AdPosition position, bool overRide) override;
    void showBigBanner(AdPosition position) override;
    void hideBanner() override { calls->push_back("hideBanner"); }
    void hideBigBanner() override { calls->push_back("hideBigBanner"); }
};

struct FakeInterestitials final : VornInterestitialsPort {
    static void describe(TypeBuilder<FakeInterestitials>&) {}
    Calls* calls = nullptr;
    bool answer = true;
    void loadInterestitials() override { calls->push_back("loadInterestitials"); }
    bool ShowInterestitial(std::function<void()> closed) override;
};

struct FakeRewardedVideo final : VornRewardedVideoPort {
    static void describe(TypeBuilder<FakeRewardedVideo>&) {}
    Calls* calls = nullptr;
    bool available = false;
    void loadRewardedVideoAds() override { calls->push_back("loadRewardedVideoAds"); }
    void showRewardedVideoAds(std::function<void()>, std::function<void()>) override { calls->push_back("showRewardedVideoAds"); }
    bool isRewardedVideoAdAvailable() override { return available; }
};

struct FakeRewardedInterestitial final : VornRewardedInterestitialPort {
    static void describe(TypeBuilder<FakeRewardedInterestitial>&) {}
    Calls* calls = nullptr;
    bool available = false;
    void loadRewardedInterestitial() override { calls->push_back("loadRewardedInterestitial"); }
    void showRewardedIntertitial(std::function<void()>, std::function<void()>, std::function<void()>) override {
        calls->push_back("showRewardedIntertitial");
    }
    bool isRewardedIntertitialAvailable() override { return available; }
};

struct FakeOpenAds final : VornOpenAdsPort {
    static void describe(TypeBuilder<FakeOpenAds>&) {}
    Calls* calls = nullptr;
    void checkForOpenAdsOnStateChanged(bool focus) override {
        calls->push_back(std::string("checkForOpenAdsOnStateChanged(") + (focus ? "true" : "false") + ")");
    }
};

struct FakeReview final : VornReviewPort {
    static void describe(TypeBuilder<FakeReview>&) {}
    Calls* calls = nullptr;
    void loadData() override { calls->push_back("loadData"); }
    void ShowRateUsDialog() override { calls->push_back("ReviewFlow"); }
};

struct FakePanel final : RewardedInterPanelPort {
    static void describe(TypeBuilder<FakePanel>&) {}
};

struct RigOptions {
    // How the SDKs answer.
    sdk::Scenario scenario = answeredAtOnce();
    // The analytics client throws when asked to log this event.
    std::string failingEvent;
    // When given, the sandbox runs this scenario (merged over the shipped default, latencies and
    // all) in place of `scenario`.
    std::optional<nlohmann::json> sandboxScenario;
    bool managers = true;  // the stand-in managers sit on the services object
    // Wall clock at launch and the local time's offset from UTC.
    std::string utc = "2025-01-01T12:00:00Z";
    int tzOffsetMinutes = 0;
    // Set up the facade's scene values before the scene activates.
    std::function<void(VornUtility&)> configure;
    // Stored preferences from an earlier run.
    std::map<std::string, std::string> storedTexts;
    std::map<std::string, int> storedInts;
};

class FacadeRig {
public:
    explicit FacadeRig(RigOptions options = {});
    ~FacadeRig();

    Engine& engine() { return *engine_; }
    VornUtility& facade();
    sdk::Sandbox& sandbox() { return *sandbox_; }
    // What the app has asked of the SDKs and sent to them so far.
    SdkRecord sdks() const { return recordOf(*sandbox_); }
    Calls& managerCalls() { return managerCalls_; }
    FakeBanners* banners() { return banners_; }
    FakeOpenAds* openAds() { return openAds_; }
    FakeReview* review() { return review_; }
    FakeRewardedInterestitial* rewardedInter() { return rewardedInter_; }
    FakeInterestitials* interestitials() { return inter_; }
    FakePanel* panel() { return panel_; }
    GameObject* rateUsDialog() { return rateUs_; }

    void frames(int n = 1) { runner_->step(n); }
    long long frame() const { return static_cast<long long>(engine_->time().frameCount()); }
    // Captured log lines from the first on, exactly as written.
    std::vector<std::string> lines() const { return log().lines(); }
    int countLines(const std::string& text) const { return log().count(text); }
    mr::test::LogProbe log() const { return mr::test::LogProbe(engine_->log()); }
    bool hasLine(const std::string& text) const { return countLines(text) > 0; }

private:
    void build(Engine& e);

    RigOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<HeadlessRunner> runner_;
    sdk::Sandbox* sandbox_ = nullptr;
    Calls managerCalls_;
    FakeBanners* banners_ = nullptr;
    FakeOpenAds* openAds_ = nullptr;
    FakeReview* review_ = nullptr;
    FakeRewardedInterestitial* rewardedInter_ = nullptr;
    FakeInterestitials* inter_ = nullptr;
    FakePanel* panel_ = nullptr;
    GameObject* rateUs_ = nullptr;
};

}  // namespace mr::services::test
