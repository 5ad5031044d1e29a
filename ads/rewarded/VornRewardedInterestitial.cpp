/*
 * Loads a rewarded interstitial, shows it and turns the SDK's events into a call of one of the
 * caller's callbacks. A load uses the id from the facade and ends in adLoadCallback, which stores
 * the ad and hooks up its events. showRewardedIntertitial stores the callbacks and shows the ad;
 * the reward and the dismissal then just raise atomic flags, and Update reads these and runs the
 * matching callback. A dismissal also starts the next load, so loading and showing form a cycle.
 */
#include "ads/rewarded/VornRewardedInterestitial.h"

#include "ads/support/PlacementSupport.h"
#include "ads/support/ReadOnlyField.h"
#include "engine/reflect/TypeRegistry.h"

#include <string>
#include <utility>

namespace mr::ads {

using RewardedInterPtr = std::shared_ptr<sdk::RewardedInterstitialAd>;

namespace {

// A std::function has no JSON form, so the reflected callback fields tell whether a target is set
// and nothing more.
template <class T>
nlohmann::json isSet(const std::function<T>& f) {
    return static_cast<bool>(f);
}

}  // namespace

void VornRewardedInterestitial::describe(TypeBuilder<VornRewardedInterestitial>& t) {
    using R = VornRewardedInterestitial;
    t.field(readOnlyField<R>("rewardedInterNotCompletedCallBack", FieldKind::Bool,
                             [](const R& r) { return isSet(r.rewardedInterNotCompletedCallBack); }))
        .field(readOnlyField<R>("rewardedInterCompletedCallBack", FieldKind::Bool,
                                [](const R& r) { return isSet(r.rewardedInterCompletedCallBack); }))
        .field(readOnlyField<R>("mrewardedInterFailedCallback", FieldKind::Bool,
                                [](const R& r) { return isSet(r.mrewardedInterFailedCallback); }))
        .field(
            readOnlyField<R>("rewardedInterstitialAd", FieldKind::String, [](const R& r) { return describeAd(r.rewardedInterstitialAd); }))
        .field("rewardedInterAdClosed", &R::rewardedInterAdClosed)
        .field("rewardedInterAdCompleted", &R::rewardedInterAdCompleted)
        .field(readOnlyField<R>("RewardedInterRequest", FieldKind::Int64,
                                [](const R& r) { return nlohmann::json(r.RewardedInterRequest.serial); }))
        .field("AdFailedtoShow", &R::AdFailedtoShow);
    // HandleUserEarnedReward is bound to earnReward, which passes a default Reward, so calling it
    // by name counts as earned. The events that carry SDK types go through wrappers taking plain
    // strings and integers.
    t.handler("loadRewardedInterestitial", &R::loadRewardedInterestitial)
        .handler("log", &R::log)
        .handler("HandleUserEarnedReward", &R::earnReward)
        .handler("RewardedInterHandleAdFailedToPresent", &R::failedToPresentWithMessage)
        .handler("RewardedInterHandleAdDidPresent", &R::RewardedInterHandleAdDidPresent)
        .handler("RewardedInterHandleAdDidDismiss", &R::RewardedInterHandleAdDidDismiss)
        .handler("onAdClicked", &R::onAdClicked);
    t.operation("showRewardedIntertitial", &R::showRewardedIntertitial)
        .operation("isRewardedIntertitialAvailable", &R::isRewardedIntertitialAvailable)
        .operation("RewardedInterHandlePaidEvent", &R::paidWithValue);
}

// The handler reads just the message, so the 0 in the error has no effect.
void VornRewardedInterestitial::failedToPresentWithMessage(const std::string& message) {
    RewardedInterHandleAdFailedToPresent(sdk::AdError{0, message});
}

// The paid handler does not read its argument: whatever currency and amount are given, the log
// line and the event are the same.
void VornRewardedInterestitial::paidWithValue(const std::string& currency, std::int64_t value) {
    RewardedInterHandlePaidEvent(sdk::AdValue{currency, value});
}

VornRewardedInterestitial* VornRewardedInterestitial::Instance(Engine& engine) {
    // A cached object counts only when it belongs to the engine asked about. For another engine
    // the search runs again and the cache moves to that engine's object, or becomes empty when
    // there is none.
    if (VornRewardedInterestitial* cached = _Instance.get(); cached && &cached->engine() == &engine) return cached;
    VornRewardedInterestitial* found = engine.FindObjectOfType<VornRewardedInterestitial>();
    _Instance.reset(found);
    return found;
}

void VornRewardedInterestitial::Awake() {
    // A live cached instance is left in place. Otherwise the search decides, so the object cached
    // here is the first one found, which need not be this one.
    if (!_Instance.get()) Instance(engine());
}

void VornRewardedInterestitial::log(const std::string& msg) { placementLog(engine(), msg); }

void VornRewardedInterestitial::loadRewardedInterestitial() {
    // The held ad stays held until a successful load replaces it.
    RewardedInterRequest = sdk::AdRequest();
    services::VornUtility* f = facade(engine());
    sdk::Ads* sdkAds = adsSdk(engine());
    // Without the facade there is no ad id, and without the SDK nothing to load with. In both
    // cases no completion follows and the held ad is untouched.
    if (!f || !sdkAds) return;
    using R = VornRewardedInterestitial;
    // The completion refers to this object weakly, so a load still in flight does not keep it
    // alive.
    sdkAds->loadRewardedInterstitial(
        f->RewardedInterestitial_Id, RewardedInterRequest,
        engine().mainThread().callbackOnMainThread<RewardedInterPtr, std::optional<sdk::AdError>>(
            WeakRef<R>(this), "VornRewardedInterestitial::adLoadCallback",
            [](R& self, RewardedInterPtr ad, std::optional<sdk::AdError> error) { self.adLoadCallback(std::move(ad), std::move(error)); }));
}

void VornRewardedInterestitial::adLoadCallback(RewardedInterPtr ad, std::optional<sdk::AdError> error) {
    // The error is tested first: an ad that came together with an error would be ignored.
    if (error) {
        log("Error in Loading adLoadCallback: " + error->message);
        return;
    }
    // A load that delivers neither an ad nor an error keeps the held one, as an error does.
    if (!ad) return;
    // The parameter is empty after the move, so the handlers are attached through the member. Each
    // delivered ad gets its handlers here once; a second attachment would run every event twice.
    rewardedInterstitialAd = std::move(ad);
    attachHandlers(*rewardedInterstitialAd);
}

// The reward is not among these events: it arrives through the callback given to show().
void VornRewardedInterestitial::attachHandlers(sdk::RewardedInterstitialAd& ad) {
    using R = VornRewardedInterestitial;
    ad.onAdFullScreenContentFailed.add(engine().mainThread().callbackOnMainThread<const sdk::AdError&>(
        WeakRef<R>(this), "VornRewardedInterestitial::RewardedInterHandleAdFailedToPresent",
        [](R& self, const sdk::AdError& error) { self.RewardedInterHandleAdFailedToPresent(error); }));
    ad.onAdFullScreenContentOpened.add(
        engine().mainThread().callbackOnMainThread<>(WeakRef<R>(this), "VornRewardedInterestitial::RewardedInterHandleAdDidPresent",
                                                     [](R& self) { self.RewardedInterHandleAdDidPresent(); }));
    ad.onAdFullScreenContentClosed.add(
        engine().mainThread().callbackOnMainThread<>(WeakRef<R>(this), "VornRewardedInterestitial::RewardedInterHandleAdDidDismiss",
                                                     [](R& self) { self.RewardedInterHandleAdDidDismiss(); }));
    ad.onAdPaid.add(engine().mainThread().callbackOnMainThread<const sdk::AdValue&>(
        WeakRef<R>(this), "VornRewardedInterestitial::RewardedInterHandlePaidEvent",
        [](R& self, const sdk::AdValue& value) { self.RewardedInterHandlePaidEvent(value); }));
    ad.onAdClicked.add(engine().mainThread().callbackOnMainThread<>(WeakRef<R>(this), "VornRewardedInterestitial::onAdClicked",
                                                                    [](R& self) { self.onAdClicked(); }));
}

void VornRewardedInterestitial::HandleUserEarnedReward(std::optional<sdk::Reward> reward) {
    // Earning the reward pays nothing yet. The flag waits until the ad has closed and Update sees
    // both; an empty reward leaves the flag as it was.
    if (reward) rewardedInterAdCompleted.store(true);
}

void VornRewardedInterestitial::RewardedInterHandleAdFailedToPresent(const sdk::AdError& error) {
    log("Rewarded interstitial ad has failed to present. " + error.message);
}

void VornRewardedInterestitial::RewardedInterHandleAdDidPresent() {
    log("Rewarded interstitial ad has presented.");
    if (services::VornUtility* f = facade(engine())) {
        f->setLastAdShownTimeToNow();
        f->AdShowingAtTheMoment.store(true);
    }
    placementEvent(engine(), "RewardedInterShown");
}

void VornRewardedInterestitial::RewardedInterHandleAdDidDismiss() {
    log("Rewarded interstitial ad has dismissed presentation.");
    services::VornUtility* f = facade(engine());
    // Stamped at the close as well as at the opening, so pacing counts from the end of the ad.
    // After a 40 s ad, the 30 s that the app-open placement waits would already be over if only
    // the opening counted.
    if (f) f->setLastAdShownTimeToNow();
    loadRewardedInterestitial();
    if (f) f->AdShowingAtTheMoment.store(false);
    // Raised last, when the next load has been requested and the showing mark is down, so the
    // caller's callback in Update runs after both.
    rewardedInterAdClosed.store(true);
}

void VornRewardedInterestitial::RewardedInterHandlePaidEvent(const sdk::AdValue&) {
    log("Rewarded interstitial ad has received a paid event.");
    services::VornUtility* f = facade(engine());
    // The paid event is logged each time, but the placement event is sent only while the facade's
    // isDay0 flag is set.
    if (f && f->isDay0.load()) placementEvent(engine(), "D0_RewardInter_Imp");
}

void VornRewardedInterestitial::onAdClicked() { placementEvent(engine(), "RewardedInterClicked"); }

bool VornRewardedInterestitial::isRewardedIntertitialAvailable() {
    // Holding an ad is not enough, because a spent one stays held until the next load succeeds;
    // canShowAd() tells the two apart.
    return rewardedInterstitialAd && rewardedInterstitialAd->canShowAd();
}

void VornRewardedInterestitial::showRewardedIntertitial(std::function<void()> rewardedInterestitalCompleted,
                                                        std::function<void()> rewardedInterestitalNotCompleted,
                                                        std::function<void()> rewardedInterFailedCallback) {
    services::VornUtility* f = facade(engine());
    // This return comes before any callback is stored, so an earlier request's callbacks stay as
    // they were and none of the new ones will run.
    if (!f || !f->AdsSDKInitialized.load()) {
        log("SDK is not Initialized. Make sure you have called init funtion.");
        return;
    }
    // Both replace what an earlier request left, even with an empty function, and are in place
    // before show() can raise an event.
    rewardedInterNotCompletedCallBack = std::move(rewardedInterestitalNotCompleted);
    rewardedInterCompletedCallBack = std::move(rewardedInterestitalCompleted);
    if (!f->EnableRewardedInterestitial || !f->AdsSDKInitialized.load()) {
        log("Rewarded Intertitial is disabled or SDK not Initiailized. Returning.");
        return;
    }
    log("Calling Rewarded Intertitial.");
    if (rewardedInterstitialAd) {
        // A second owner for the length of the call: should the ad close and a new one replace the
        // member while show() is still running, the ad being shown must stay alive.
        RewardedInterPtr ad = rewardedInterstitialAd;
        using R = VornRewardedInterestitial;
        ad->show(engine().mainThread().callbackOnMainThread<std::optional<sdk::Reward>>(
            WeakRef<R>(this), "VornRewardedInterestitial::HandleUserEarnedReward",
            [](R& self, std::optional<sdk::Reward> reward) { self.HandleUserEarnedReward(std::move(reward)); }));
        return;
    }
    // With no ad held, the failed callback is stored and run by Update rather than here, so the
    // caller is not called back from inside its own request. The load gives a later request an ad
    // to show.
    mrewardedInterFailedCallback = std::move(rewardedInterFailedCallback);
    AdFailedtoShow.store(true);
    log("rewardedInterstitialAd is Null");
    loadRewardedInterestitial();
}

void VornRewardedInterestitial::Update() {
    if (rewardedInterAdClosed.load()) {
        // A reward followed by a close reads true here and leads to the completed callback; a
        // close without a reward reads false and leads to the other one.
        const bool completed = rewardedInterAdCompleted.load();
        rewardedInterAdClosed.store(false);
        if (completed && rewardedInterCompletedCallBack) {
            // Lowered so that the next ad starts without a reward; left up, closing that one early
            // would still count as completed.
            rewardedInterAdCompleted.store(false);
            // Taken out before it runs: paid once, and a new request made inside keeps its own.
            std::function<void()> callback = std::move(rewardedInterCompletedCallBack);
            // A moved-from std::function is in an unspecified state, so it is emptied explicitly;
            // otherwise the test above could find a target again at the next close.
            rewardedInterCompletedCallBack = nullptr;
            callback();
        } else if (!completed && rewardedInterNotCompletedCallBack) {
            std::function<void()> callback = std::move(rewardedInterNotCompletedCallBack);
            rewardedInterNotCompletedCallBack = nullptr;
            callback();
        } else {
            log("Rewarded Inter Ad is not completed or callback is Null.");
        }
    }
    if (AdFailedtoShow.load()) {
        // The flag is lowered and the callback taken out before the call, because the callback may
        // ask for an ad again and, with none held, raise both anew. Clearing them afterwards would
        // lose that second failure.
        AdFailedtoShow.store(false);
        std::function<void()> callback = std::move(mrewardedInterFailedCallback);
        mrewardedInterFailedCallback = nullptr;
        if (callback) callback();
    }
}

}  // namespace mr::ads
