/*
 * Turns button clicks into calls on the services facade, which is looked up afresh on each click
 * and never kept. For interstitials and both rewarded kinds it hands over closures made by
 * reporting(), which write a fixed line through say() once the ad has ended. The member callbacks
 * that log an outcome use the same constants, so the line reads alike whichever route reported it.
 * The scene buttons go straight to the engine's scene loader and work without a facade.
 */
#include "services/harness/AdCallingSampleScript.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "services/VornUtility.h"

#include <functional>
#include <string_view>

namespace mr::services {

namespace {

// These messages must stay string literals or other text of static lifetime: the closures made by
// reporting() hold only views of them and may run long after the click.
constexpr std::string_view kInterAdClosed = "InterAd has been closed.....";
constexpr std::string_view kRewardedVideoComplete = "Rewarded Video Complete..User Shal be rewarded.";
constexpr std::string_view kRewardedInterComplete = "Rewarded Inter Complete..User Shal be rewarded.";
constexpr std::string_view kRewardedInterNotComplete =
    "Rewarded Inter NOT Complete..User closed rewarded Ad before complete.";
constexpr std::string_view kRewardedInterFailed = "Rewarded Inter Failed to Show.";


// The facade is looked up when the message is written, not when the callback was made, so a
// message that finds no facade is dropped.
void say(Engine& engine, std::string_view msg) {
    if (VornUtility* facade = VornUtility::Instance(engine)) facade->log(msg);
}

// A callback for the facade that reports `msg` in the layer's log. An ad may end after the
// harness scene is gone, so it holds the engine, never the harness.
std::function<void()> reporting(Engine& engine, std::string_view msg) {
    // The engine is captured by reference and must outlive the callback. msg is copied as a view,
    // which copies no characters, so a temporary string passed here would leave the closure with a
    // dangling view.
    return [&engine, msg] { say(engine, msg); };
}

}  // namespace

// The quoted names are separate from the C++ identifiers: renaming a method does not change the
// name it is registered under, so the two have to be kept in step by hand.
void AdCallingSampleScript::describe(TypeBuilder<AdCallingSampleScript>& t) {
    t.field("logText", &AdCallingSampleScript::logText)
        .handler("initAds", &AdCallingSampleScript::initAds)
        .handler("showBanner", &AdCallingSampleScript::showBanner)
        .handler("showAdaptive", &AdCallingSampleScript::showAdaptive)
        .handler("hideBanner", &AdCallingSampleScript::hideBanner)
        .handler("showBigBanner", &AdCallingSampleScript::showBigBanner)
        .handler("hideBigBanner", &AdCallingSampleScript::hideBigBanner)
        .handler("showInter", &AdCallingSampleScript::showInter)
        .handler("showRewardedAd", &AdCallingSampleScript::showRewardedAd)
        .handler("showRewardedInterestitial", &AdCallingSampleScript::showRewardedInterestitial)
        .handler("showRateUS", &AdCallingSampleScript::showRateUS)
        .handler("changeScene", &AdCallingSampleScript::changeScene)
        .handler("backtoMainScene", &AdCallingSampleScript::backtoMainScene)
        .handler("showIconAdScene", &AdCallingSampleScript::showIconAdScene)
        .handler("interAdClosed", &AdCallingSampleScript::interAdClosed)
        .handler("RewardedVideoSuccessCallback", &AdCallingSampleScript::RewardedVideoSuccessCallback)
        .handler("RewardedVideoFailedCallback", &AdCallingSampleScript::RewardedVideoFailedCallback)
        .handler("rewardedInterCompleted", &AdCallingSampleScript::rewardedInterCompleted)
        .handler("rewardedInterNotCompleted", &AdCallingSampleScript::rewardedInterNotCompleted)
        .handler("rewardedInterFailed", &AdCallingSampleScript::rewardedInterFailed);
}

void AdCallingSampleScript::initAds() {
    // Registers TopLeft as the default position and a non-adaptive banner; showBanner below asks
    // for kTopPosition instead.
    if (VornUtility* f = VornUtility::Instance(engine())) f->initVornUtility(standardBannerSize(), AdPosition::TopLeft, false);
}

void AdCallingSampleScript::showBanner() {
    if (VornUtility* f = VornUtility::Instance(engine())) f->ShowBanner(standardBannerSize(), kTopPosition, false);
}

void AdCallingSampleScript::showAdaptive() {}

void AdCallingSampleScript::hideBanner() {
    if (VornUtility* f = VornUtility::Instance(engine())) f->hideBanner();
}

void AdCallingSampleScript::showBigBanner() {
    VornUtility* f = VornUtility::Instance(engine());
    // Only showing depends on DoubleBannerAds. hideBigBanner has no such test, so a big banner
    // already on screen can still be hidden after the switch goes off.
    if (f && f->DoubleBannerAds) f->showBigBanner(AdPosition::BottomRight);
}

void AdCallingSampleScript::hideBigBanner() {
    if (VornUtility* f = VornUtility::Instance(engine())) f->hideBigBanner();
}

void AdCallingSampleScript::showInter() {
    // Passes a closure rather than the interAdClosed member, which would need this component to be
    // alive when the ad closes.
    if (VornUtility* f = VornUtility::Instance(engine())) f->ShowInterestitial(reporting(engine(), kInterAdClosed));
}

void AdCallingSampleScript::showRewardedAd() {
    // The failed callback does nothing, as RewardedVideoFailedCallback does.
    if (VornUtility* f = VornUtility::Instance(engine()))
        f->showRewardedVideoAds(reporting(engine(), kRewardedVideoComplete), [] {});
}

void AdCallingSampleScript::showRewardedInterestitial() {
    if (VornUtility* f = VornUtility::Instance(engine())) {
        // The order is completed, not completed, failed. All three have the same type, so the
        // compiler would accept them swapped and the log would then name the wrong outcome.
        f->showRewardedIntertitial(reporting(engine(), kRewardedInterComplete),
                                   reporting(engine(), kRewardedInterNotComplete),
                                   reporting(engine(), kRewardedInterFailed));
    }
}

void AdCallingSampleScript::showRateUS() {
    if (VornUtility* f = VornUtility::Instance(engine())) f->ShowRateUsDialog(kRateUsLevel);
}

void AdCallingSampleScript::changeScene() {
    engine().scenes().LoadScene(kMainSampleScene);
    say(engine(), "Changing Scene....");
}

// Goes to the same scene as changeScene, but through the asynchronous load and without a log line.
void AdCallingSampleScript::backtoMainScene() { engine().scenes().LoadSceneAsync(kMainSampleScene); }

void AdCallingSampleScript::showIconAdScene() { engine().scenes().LoadScene(kIconAdsScene); }

// These members are registered as handlers, so they can be reached by name; the show methods above
// pass closures with the same messages instead.
void AdCallingSampleScript::interAdClosed() { say(engine(), kInterAdClosed); }
void AdCallingSampleScript::RewardedVideoSuccessCallback() { say(engine(), kRewardedVideoComplete); }
void AdCallingSampleScript::RewardedVideoFailedCallback() {}
void AdCallingSampleScript::rewardedInterCompleted() { say(engine(), kRewardedInterComplete); }
void AdCallingSampleScript::rewardedInterNotCompleted() { say(engine(), kRewardedInterNotComplete); }
void AdCallingSampleScript::rewardedInterFailed() { say(engine(), kRewardedInterFailed); }

// The start and end lines bracket the additions, so a log with only the first shows that the
// function did not finish.
void AdCallingSampleScript::customRemote(RemoteDefaults& defaults) {
    say(engine(), "customRemote Start");
    // The explicit std::int32_t fixes the type add() receives, instead of leaving it to the type
    // of the literal.
    defaults.add("Keld", std::int32_t{1});
    defaults.add("Keld2", std::int32_t{2});
    defaults.add("Keld3", std::int32_t{3});
    defaults.add("Keld4", std::int32_t{4});
    say(engine(), "customRemote End");
}

}  // namespace mr::services
