/*
 * Runs the rewarded video through a cycle of load, show, close and load again. Each load destroys
 * the held ad first, and a load that fails leaves none held. showRewardedVideoAds stores the
 * caller's callback and shows the ad; the SDK's events raise a completed and a closed flag, and
 * Update pays out when it finds both up. An ad that is held but cannot be shown takes another
 * path: a failed flag and a second callback, which Update also handles.
 */
#include "ads/rewarded/VornRewardedVideo.h"

#include "ads/support/PlacementSupport.h"
#include "ads/support/ReadOnlyField.h"
#include "engine/reflect/TypeRegistry.h"

#include <string>
#include <utility>

namespace mr::ads {

using RewardedPtr = std::shared_ptr<sdk::RewardedAd>;

void VornRewardedVideo::describe(TypeBuilder<VornRewardedVideo>& t) {
    using R = VornRewardedVideo;
    // The ad, the request and the callbacks are exposed as read-only summaries: a description, a
    // serial number, and whether a callback is set. The three flags are registered as the members
    // themselves.
    t.field(
         readOnlyField<R>("currentRewardVideoAdID", FieldKind::String, [](const R& r) { return nlohmann::json(r.currentRewardVideoAdID); }))
        .field(readOnlyField<R>("rewardedVideoAd", FieldKind::String, [](const R& r) { return describeAd(r.rewardedVideoAd); }))
        .field(
            readOnlyField<R>("RewardedAdRequest", FieldKind::Int64, [](const R& r) { return nlohmann::json(r.RewardedAdRequest.serial); }))
        .field(readOnlyField<R>("rewardedVideoAdCallbackAction", FieldKind::Bool,
                                [](const R& r) { return nlohmann::json(static_cast<bool>(r.rewardedVideoAdCallbackAction)); }))
        .field(readOnlyField<R>("mrewardedFailedCallback", FieldKind::Bool,
                                [](const R& r) { return nlohmann::json(static_cast<bool>(r.mrewardedFailedCallback)); }))
        .field("rewardedVideoAdisCompleted", &R::rewardedVideoAdisCompleted)
        .field("rewardedVideoAdClosed", &R::rewardedVideoAdClosed)
        .field("rewardedVideoAdHasFailed", &R::rewardedVideoAdHasFailed);
    // earnReward and failedToShowWithMessage stand in for the handlers of the same event because a
    // tool cannot easily build the SDK's types; the events without arguments are bound directly.
    t.handler("loadRewardedVideoAds", &R::loadRewardedVideoAds)
        .handler("log", &R::log)
        .handler("HandleUserEarnedReward", &R::earnReward)
        .handler("HandleRewardedAdOpening", &R::HandleRewardedAdOpening)
        .handler("HandleRewardedAdClosed", &R::HandleRewardedAdClosed)
        .handler("HandleRewardedAdImpressionRecorded", &R::HandleRewardedAdImpressionRecorded)
        .handler("HandleRewardedAdClicked", &R::HandleRewardedAdClicked)
        .handler("HandleRewardedAdFailedToShow", &R::failedToShowWithMessage);
    t.operation("showRewardedVideoAds", &R::showRewardedVideoAds)
        .operation("isRewardedVideoAdAvailable", &R::isRewardedVideoAdAvailable)
        .operation("HandleRewardedAdPaid", &R::paidWithValue);
}

// Only the message reaches the log, so the 0 passed with it does not matter.
void VornRewardedVideo::failedToShowWithMessage(const std::string& message) {
    HandleRewardedAdFailedToShow(sdk::AdError{0, message});
}

// Currency and value both appear in the log line of the paid handler, so what is passed here can
// be checked there.
void VornRewardedVideo::paidWithValue(const std::string& currency, std::int64_t value) {
    HandleRewardedAdPaid(sdk::AdValue{currency, value});
}

VornRewardedVideo* VornRewardedVideo::Instance(Engine& engine) {
    // The engine comparison keeps an object of one engine from being returned for another. A
    // mismatch searches again and overwrites the cache, even when the search finds nothing.
    if (VornRewardedVideo* cached = _Instance.get(); cached && &cached->engine() == &engine) return cached;
    VornRewardedVideo* found = engine.FindObjectOfType<VornRewardedVideo>();
    _Instance.reset(found);
    return found;
}

void VornRewardedVideo::Awake() {
    // Runs the search only when no live instance is cached, so a second object of this type does
    // not displace the first.
    if (!_Instance.get()) Instance(engine());
}

void VornRewardedVideo::log(const std::string& msg) { placementLog(engine(), msg); }

void VornRewardedVideo::loadRewardedVideoAds() {
    // The old ad stays held, not showable, until the completion replaces or drops it.
    if (rewardedVideoAd) rewardedVideoAd->destroy();
    services::VornUtility* f = facade(engine());
    // Read again for every load, so a changed id takes effect with the next one. Without a facade
    // the id of the previous load is used once more.
    if (f) currentRewardVideoAdID = f->RewardedVideo_Id;
    RewardedAdRequest = sdk::AdRequest();
    sdk::Ads* sdkAds = adsSdk(engine());
    // No completion follows from here, so an ad destroyed above stays held until a later load
    // completes.
    if (!sdkAds) return;
    sdkAds->loadRewarded(currentRewardVideoAdID, RewardedAdRequest,
                         engine().mainThread().callbackOnMainThread<RewardedPtr, std::optional<sdk::AdError>>(
                             WeakRef<VornRewardedVideo>(this), "VornRewardedVideo::HandleRewardedAdLoaded",
                             [](VornRewardedVideo& self, RewardedPtr ad, std::optional<sdk::AdError> error) {
                                 // Both arguments are moved on, so the ad's ownership passes to
                                 // the handler without an extra reference left behind here.
                                 self.HandleRewardedAdLoaded(std::move(ad), std::move(error));
                             }));
}

void VornRewardedVideo::HandleRewardedAdLoaded(RewardedPtr ad, std::optional<sdk::AdError> error) {
    // An error and a missing ad both drop the held ad, which was destroyed when the load began,
    // but they send different events so that the two causes can be told apart.
    if (error) {
        log("HandleRewardedAdFailedToLoad event received with message: " + error->message);
        placementEvent(engine(), "SDK_RewardedVideoFailedtoLoad");
        rewardedVideoAd.reset();
        return;
    }
    if (!ad) {
        log("HandleRewardedAdFailedToLoad event received");
        placementEvent(engine(), "SDK_RewardedVideoFailedtoLoad_Reward_Is_Null");
        rewardedVideoAd.reset();
        return;
    }
    rewardedVideoAd = std::move(ad);
    log("HandleRewardedVideoAdLoaded event received");
    // Attached to the new ad object each time, because handlers belong to one ad and do not carry
    // over from its predecessor.
    attachHandlers(*rewardedVideoAd);
}

// Five of these events lead to log lines, placement events or the showing mark, while the close
// also drives the reload and the payout. The reward itself comes through show(), not from here.
void VornRewardedVideo::attachHandlers(sdk::RewardedAd& ad) {
    using R = VornRewardedVideo;
    ad.onAdFullScreenContentOpened.add(engine().mainThread().callbackOnMainThread<>(
        WeakRef<R>(this), "VornRewardedVideo::HandleRewardedAdOpening", [](R& self) { self.HandleRewardedAdOpening(); }));
    ad.onAdFullScreenContentClosed.add(engine().mainThread().callbackOnMainThread<>(
        WeakRef<R>(this), "VornRewardedVideo::HandleRewardedAdClosed", [](R& self) { self.HandleRewardedAdClosed(); }));
    ad.onAdImpressionRecorded.add(engine().mainThread().callbackOnMainThread<>(WeakRef<R>(this),
                                                                               "VornRewardedVideo::HandleRewardedAdImpressionRecorded",
                                                                               [](R& self) { self.HandleRewardedAdImpressionRecorded(); }));
    ad.onAdClicked.add(engine().mainThread().callbackOnMainThread<>(WeakRef<R>(this), "VornRewardedVideo::HandleRewardedAdClicked",
                                                                    [](R& self) { self.HandleRewardedAdClicked(); }));
    ad.onAdFullScreenContentFailed.add(engine().mainThread().callbackOnMainThread<const sdk::AdError&>(
        WeakRef<R>(this), "VornRewardedVideo::HandleRewardedAdFailedToShow",
        [](R& self, const sdk::AdError& error) { self.HandleRewardedAdFailedToShow(error); }));
    ad.onAdPaid.add(engine().mainThread().callbackOnMainThread<const sdk::AdValue&>(
        WeakRef<R>(this), "VornRewardedVideo::HandleRewardedAdPaid",
        [](R& self, const sdk::AdValue& value) { self.HandleRewardedAdPaid(value); }));
}

void VornRewardedVideo::HandleUserEarnedReward(std::optional<sdk::Reward> reward) {
    // What the reward is, the caller's callback decides.
    if (reward) rewardedVideoAdisCompleted.store(true);
}

void VornRewardedVideo::HandleRewardedAdOpening() {
    log("HandleRewardedAdOpening event received");
    if (services::VornUtility* f = facade(engine())) {
        // The same time is read by the app-open placement, which shows nothing on a return to the
        // foreground until more than 30 s have passed since it.
        f->setLastAdShownTimeToNow();
        f->AdShowingAtTheMoment.store(true);
    }
    placementEvent(engine(), "RewardedVideoShown");
}

void VornRewardedVideo::HandleRewardedAdClosed() {
    log("HandleRewardedVideoAdClosed event received");
    services::VornUtility* f = facade(engine());
    // Renewed at the close, so that a return to the foreground 10 s after a long video still falls
    // within the app-open pacing.
    if (f) f->setLastAdShownTimeToNow();
    loadRewardedVideoAds();
    if (f) f->AdShowingAtTheMoment.store(false);
    // Only this flag makes Update look at the outcome; the reward flag alone pays nothing, so the
    // callback does not run while the video is still on screen.
    rewardedVideoAdClosed.store(true);
}

void VornRewardedVideo::HandleRewardedAdImpressionRecorded() { log("HandleRewardedVideoAdImpressionRecorded event received"); }

void VornRewardedVideo::HandleRewardedAdClicked() {
    log("HandleRewardedVideoAdClicked event received");
    placementEvent(engine(), "RewardedVideoClicked");
}

void VornRewardedVideo::HandleRewardedAdFailedToShow(const sdk::AdError& error) {
    log("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

void VornRewardedVideo::HandleRewardedAdPaid(const sdk::AdValue& value) {
    // The value is written as the SDK's integer, without scaling.
    log("HandleRewardedAdPaid event received (currency: " + value.currencyCode + ", value: " + std::to_string(value.value));
    services::VornUtility* f = facade(engine());
    if (f && f->isDay0.load()) placementEvent(engine(), "D0_Rewarded_Imp");
}

// False from the start of a reload until the new ad arrives, although the pointer may be set,
// because the destroyed ad cannot be shown.
bool VornRewardedVideo::isRewardedVideoAdAvailable() { return rewardedVideoAd && rewardedVideoAd->canShowAd(); }

void VornRewardedVideo::showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                                             std::function<void()> rewardedFailedCallback) {
    services::VornUtility* f = facade(engine());
    // Nothing is stored on this return, so neither of the caller's callbacks will run for this
    // request.
    if (!f || !f->AdsSDKInitialized.load()) {
        log("SDK is not Initialized. Make sure you have called init function.");
        return;
    }
    if (!rewardedVideoAd) {
        log("Rewarded Ad is Null or SDK Not Initialized, Returning.");
        return;
    }
    if (!rewardedVideoAd->canShowAd()) {
        // The flag goes up only together with a callback to run. The reload below happens in
        // either case, and the caller hears of the failure from Update, not from inside this call.
        if (rewardedFailedCallback) {
            mrewardedFailedCallback = std::move(rewardedFailedCallback);
            rewardedVideoAdHasFailed.store(true);
        }
        loadRewardedVideoAds();
        return;
    }
    // Stored before the show: an SDK that closes the ad within the show call must find it.
    rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
    // Keeps the ad alive through the call: a close during show() starts a reload, whose completion
    // may reset or replace the member.
    RewardedPtr ad = rewardedVideoAd;
    ad->show(engine().mainThread().callbackOnMainThread<std::optional<sdk::Reward>>(
        WeakRef<VornRewardedVideo>(this), "VornRewardedVideo::HandleUserEarnedReward",
        [](VornRewardedVideo& self, std::optional<sdk::Reward> reward) { self.HandleUserEarnedReward(std::move(reward)); }));
}

void VornRewardedVideo::Update() {
    if (rewardedVideoAdClosed.load()) {
        // Payment needs both a stored callback and the reward flag. A video closed early has only
        // the first, so it ends in the log line below.
        if (rewardedVideoAdCallbackAction && rewardedVideoAdisCompleted.load()) {
            // Both flags are lowered before the callback runs, so that a close or reward raised
            // from within it is kept for the next step.
            rewardedVideoAdClosed.store(false);
            rewardedVideoAdisCompleted.store(false);
            // Taken out before it runs: it is paid once, and a callback that asks for the next
            // video with a callback of its own keeps that one.
            std::function<void()> callback = std::move(rewardedVideoAdCallbackAction);
            // A moved-from std::function may still test as set, so it is emptied by hand to keep
            // the payment single.
            rewardedVideoAdCallbackAction = nullptr;
            callback();
        } else {
            rewardedVideoAdClosed.store(false);
            log("Rewarded Video Ad is not completed or callback is Null.");
        }
        // If a close and a failure are both pending, this frame settles the close and the next one
        // runs the failed callback.
        return;  // a pending failure waits for the next frame
    }
    if (rewardedVideoAdHasFailed.load()) {
        // Lowered first because the callback may ask for a video again; if that one cannot be
        // shown either, its new flag and callback must survive this step.
        rewardedVideoAdHasFailed.store(false);
        std::function<void()> callback = std::move(mrewardedFailedCallback);
        mrewardedFailedCallback = nullptr;
        if (callback) callback();
    }
}

}  // namespace mr::ads
