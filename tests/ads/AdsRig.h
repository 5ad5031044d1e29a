#pragma once
// The first scene with the services object (the facade, the three placement managers and the
// app-open cover) and, on request, the splash loader; a "Menu" scene to move to. A quiet engine
// with in-memory preferences and a simulated wall clock; the facade's own SDK calls are answered
// by the sandbox, the ad formats by FakeAdNetwork, both on the chosen
// callback thread; or, with `adsOnSandbox`, every SDK by the sandbox. Remote values are off by default, so a test raises the app-open start signal
// itself.
#include "ads/banner/VornBanners.h"
#include "ads/interstitial/VornInterestitials.h"
#include "ads/openad/VornOpenAds.h"
#include "ads/rewarded/VornRewardedInterestitial.h"
#include "ads/rewarded/VornRewardedVideo.h"
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"
#include "services/VornUtility.h"
#include "tests/ads/FakeAdNetwork.h"
#include "tests/services/SandboxBackEnd.h"
#include "tests/support/LogProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mr::ads::test {

struct AdsRigOptions {
    sdk::CallbackThread thread = sdk::CallbackThread::Main;
    // The splash loader: a bar that opens the menu and starts the ads SDK 0.2 s after it is enabled.
    bool loader = false;
    // Whether remote configuration fetches (and then signals the app-open start-up).
    bool remoteValues = false;
    // How the facade's own SDK calls are answered (its thread is set from `thread`).
    sdk::Scenario scenario = services::test::answeredAtOnce();
    // The analytics client throws when asked to log this event.
    std::string failingEvent;
    // The sandbox answers the ad formats too, as `scenario` says (no FakeAdNetwork): for tests
    // that play an ad as the SDK plays it.
    bool adsOnSandbox = false;
    // Set up the facade's scene values before the scene activates.
    std::function<void(services::VornUtility&)> configure;
};

class AdsRig {
public:
    explicit AdsRig(AdsRigOptions options = {});
    ~AdsRig();

    Engine& engine() { return *engine_; }
    services::VornUtility& facade();
    VornInterestitials& inter();
    VornBanners& banners();
    VornOpenAds& openAds();
    VornRewardedVideo& rewarded();
    VornRewardedInterestitial& rewardedInter();
    GameObject& cover();
    FakeAdNetwork& net();
    sdk::Sandbox& sandbox() { return *sandbox_; }
    // What the facade asked of the sandbox and sent to it so far.
    services::test::SdkRecord sdks() const { return services::test::recordOf(*sandbox_); }

    void frames(int n = 1) { runner_->step(n); }
    // Runs frames until `seconds` of frame time have passed.
    void advance(double seconds) { runner_->advance(seconds); }
    // Starts the ads SDK through the facade (as the loader does) and runs until it has answered.
    void startAdsSdk();
    // Opens the interstitial time gate (the last full-screen ad closed long ago).
    void openTimeGate();
    UtcTime now();

    const std::string& sceneName() const { return engine_->scenes().GetActiveScene().name; }
    int menuLoads() const { return menuLoads_; }

    // Log lines from number `from` on, exactly as written.
    std::vector<std::string> lines(std::size_t from = 0) const { return log().lines(from); }
    std::size_t mark() const { return log().mark(); }
    int count(const std::string& line, std::size_t from = 0) const { return log().count(line, from); }
    bool has(const std::string& line, std::size_t from = 0) const { return log().has(line, from); }
    mr::test::LogProbe log() const { return mr::test::LogProbe(engine_->log()); }
    // Analytics events sent so far, by name.
    int events(const std::string& name) const;

private:
    void build(Engine& e);

    AdsRigOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<HeadlessRunner> runner_;
    FakeAdNetwork* net_ = nullptr;
    sdk::Sandbox* sandbox_ = nullptr;
    int menuLoads_ = 0;
};

// Both callback threads, for tests that run in each.
inline const sdk::CallbackThread kBothThreads[] = {sdk::CallbackThread::Main, sdk::CallbackThread::Worker};
std::string threadName(sdk::CallbackThread thread);
// Names a parameterised test by its callback thread.
inline std::string threadParamName(const ::testing::TestParamInfo<sdk::CallbackThread>& param) {
    return threadName(param.param);
}

}  // namespace mr::ads::test
