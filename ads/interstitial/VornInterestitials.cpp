/*
 * Loads, shows and reloads one interstitial ad and runs the caller's closed callback afterwards. A
 * load ends in InterHandleAdLoadCompleted, which stores the ad and attaches its six handlers;
 * ShowInterestitial then shows it if the facade's gates allow. Closing the ad starts the next load
 * and raises an atomic flag, and Update sees that flag and runs the callback. The opening and
 * closing events also keep the facade's last-shown time and its ad-showing flag, which the
 * app-open placement reads before it shows an ad of its own.
 */
#include "ads/interstitial/VornInterestitials.h"

#include "ads/support/PlacementSupport.h"
#include "ads/support/ReadOnlyField.h"
#include "engine/reflect/TypeRegistry.h"

#include <string>
#include <utility>

namespace mr::ads {

using InterstitialPtr = std::shared_ptr<sdk::InterstitialAd>;

void VornInterestitials::describe(TypeBuilder<VornInterestitials>& t) {
    using I = VornInterestitials;
    // The ad, the request and the callback are offered read-only; for the callback only whether
    // one is kept can be seen.
    t.field(readOnlyField<I>("interstitial", FieldKind::String, [](const I& i) { return describeAd(i.interstitial); }))
        .field(readOnlyField<I>("Interrequest", FieldKind::Int64, [](const I& i) { return nlohmann::json(i.Interrequest.serial); }))
        .field(readOnlyField<I>("InterAdClosedCallBack", FieldKind::Bool,
                                [](const I& i) { return nlohmann::json(static_cast<bool>(i.InterAdClosedCallBack)); }))
        .field("CallInterAdClosedEvent", &I::CallInterAdClosedEvent);
    t.handler("loadInterestitials", &I::loadInterestitials)
        .handler("log", &I::log)
        .handler("InterHandleAdOpening", &I::InterHandleAdOpening)
        .handler("InterHandleAdClosed", &I::InterHandleAdClosed)
        .handler("InterHandleAdRecorded", &I::InterHandleAdRecorded)
        .handler("InterHandleAdClicked", &I::InterHandleAdClicked)
        .handler("InterHandleAdFailedToShowAd", &I::failedToShowWithMessage);
    t.operation("ShowInterestitial", &I::ShowInterestitial).operation("InterHandleAdOnAdPaid", &I::paidWithValue);
}

// Builds an AdError with code 0, so a failure raised by name takes the same path as one from the
// SDK.
void VornInterestitials::failedToShowWithMessage(const std::string& message) { InterHandleAdFailedToShowAd(sdk::AdError{0, message}); }

void VornInterestitials::paidWithValue(const std::string& currency, std::int64_t value) {
    InterHandleAdOnAdPaid(sdk::AdValue{currency, value});
}

// A cached component of another engine is passed over: the search runs in the engine given, and
// its result, null included, becomes the new cache.
VornInterestitials* VornInterestitials::Instance(Engine& engine) {
    if (VornInterestitials* cached = _Instance.get(); cached && &cached->engine() == &engine) return cached;
    VornInterestitials* found = engine.FindObjectOfType<VornInterestitials>();
    _Instance.reset(found);
    return found;
}

// Looks for an instance only while none is cached, so the first one found keeps its place when
// others wake later.
void VornInterestitials::Awake() {
    if (!_Instance.get()) Instance(engine());
}

void VornInterestitials::log(const std::string& msg) { placementLog(engine(), msg); }

// Starts a load and returns at once; the result arrives in InterHandleAdLoadCompleted on the main
// thread. Nothing is loaded without a facade, without the SDK or once ads are removed.
void VornInterestitials::loadInterestitials() {
    services::VornUtility* f = facade(engine());
    if (!f) return;
    if (f->_areAdsRemoved.load()) {
        log("Cannot Show Inter Ads, Ads are removed.");
        return;
    }
    // The old ad stays held, not showable, until the completion replaces or drops it.
    if (interstitial) interstitial->destroy();
    // A new request for each load, so the serial shown for Interrequest belongs to the latest one.
    Interrequest = sdk::AdRequest();
    sdk::Ads* sdkAds = adsSdk(engine());
    if (!sdkAds) return;
    sdkAds->loadInterstitial(f->Interestitial_Id, Interrequest,
                             engine().mainThread().callbackOnMainThread<InterstitialPtr, std::optional<sdk::AdError>>(
                                 WeakRef<VornInterestitials>(this), "VornInterestitials::InterHandleAdLoadCompleted",
                                 [](VornInterestitials& self, InterstitialPtr ad, std::optional<sdk::AdError> error) {
                                     self.InterHandleAdLoadCompleted(std::move(ad), std::move(error));
                                 }));
}

// Ends a load in one of three ways: an error drops the held ad, a missing ad without an error does
// the same, and a real ad replaces it. The error is tested first, so an ad that came along with
// one is not kept.
void VornInterestitials::InterHandleAdLoadCompleted(InterstitialPtr ad, std::optional<sdk::AdError> error) {
    if (error) {
        log("InterHandleFailedToReceiveAd event received with message: " + error->message);
        interstitial.reset();
        return;
    }
    if (!ad) {
        log("InterHandleFailedToReceiveAd event received");
        log("Interestitial is Null");
        interstitial.reset();
        return;
    }
    interstitial = std::move(ad);
    log("InterHandleAdLoaded event received");
    // Handlers go on here, once per loaded ad, and are never taken off; they go with the ad when
    // it is replaced. Attaching them at show time instead would add a second set if the same ad
    // were shown again.
    attachHandlers(*interstitial);
}

// Each callback names this component through a WeakRef, because the ad can raise an event after
// the component has been destroyed.
void VornInterestitials::attachHandlers(sdk::InterstitialAd& ad) {
    using I = VornInterestitials;
    ad.onAdFullScreenContentOpened.add(engine().mainThread().callbackOnMainThread<>(
        WeakRef<I>(this), "VornInterestitials::InterHandleAdOpening", [](I& self) { self.InterHandleAdOpening(); }));
    ad.onAdFullScreenContentClosed.add(engine().mainThread().callbackOnMainThread<>(
        WeakRef<I>(this), "VornInterestitials::InterHandleAdClosed", [](I& self) { self.InterHandleAdClosed(); }));
    ad.onAdImpressionRecorded.add(engine().mainThread().callbackOnMainThread<>(
        WeakRef<I>(this), "VornInterestitials::InterHandleAdRecorded", [](I& self) { self.InterHandleAdRecorded(); }));
    ad.onAdClicked.add(engine().mainThread().callbackOnMainThread<>(WeakRef<I>(this), "VornInterestitials::InterHandleAdClicked",
                                                                    [](I& self) { self.InterHandleAdClicked(); }));
    ad.onAdFullScreenContentFailed.add(engine().mainThread().callbackOnMainThread<const sdk::AdError&>(
        WeakRef<I>(this), "VornInterestitials::InterHandleAdFailedToShowAd",
        [](I& self, const sdk::AdError& error) { self.InterHandleAdFailedToShowAd(error); }));
    ad.onAdPaid.add(engine().mainThread().callbackOnMainThread<const sdk::AdValue&>(
        WeakRef<I>(this), "VornInterestitials::InterHandleAdOnAdPaid",
        [](I& self, const sdk::AdValue& value) { self.InterHandleAdOnAdPaid(value); }));
}

void VornInterestitials::InterHandleAdOpening() {
    log("InterHandleAdOpening event received");
    if (services::VornUtility* f = facade(engine())) {
        f->setLastAdShownTimeToNow();
        // While this is true, checkForOpenAdsOnStateChanged does not ask for an app-open ad when
        // the app regains focus.
        f->AdShowingAtTheMoment.store(true);
    }
    placementEvent(engine(), "InterestitialShown");
}

// Stamps the last-shown time again, so it counts from the close and not from the opening, and asks
// for the next ad straight away so that one can be ready for a later request.
void VornInterestitials::InterHandleAdClosed() {
    log("InterHandleAdClosed event received");
    services::VornUtility* f = facade(engine());
    if (f) f->setLastAdShownTimeToNow();
    loadInterestitials();
    if (f) f->AdShowingAtTheMoment.store(false);
    // Only raises a flag; the callback itself runs in Update, outside the SDK's event. Without a
    // callback the flag stays down and Update has nothing to do.
    if (InterAdClosedCallBack) CallInterAdClosedEvent.store(true);
}

void VornInterestitials::InterHandleAdRecorded() { log("InterHandleAdRecorded event received"); }

void VornInterestitials::InterHandleAdClicked() {
    log("InterHandleAdClicked event received");
    placementEvent(engine(), "InterestitialClicked");
}

void VornInterestitials::InterHandleAdFailedToShowAd(const sdk::AdError& error) {
    // The spent ad stays held; the next request finds it not showable and reloads.
    log("InterHandleAdFailedToShowAd event received with error: " + error.message);
}

void VornInterestitials::InterHandleAdOnAdPaid(const sdk::AdValue& value) {
    log("InterHandleAdOnAdPaid event received (currency: " + value.currencyCode + ", value: " + std::to_string(value.value));
    services::VornUtility* f = facade(engine());
    // The impression event is sent only while isDay0 is set; the log line above is written on any
    // day.
    if (f && f->isDay0.load()) placementEvent(engine(), "D0_Inter_Imp");
}

// Returns true only when an ad was told to show. With an ad that is held but not showable, it
// logs, starts a load and returns false, so the caller must ask again later; the load does not
// show the ad by itself.
bool VornInterestitials::ShowInterestitial(std::function<void()> InterestitialAdClosedEvent) {
    // An empty callback leaves the one already kept in place.
    if (InterestitialAdClosedEvent) InterAdClosedCallBack = std::move(InterestitialAdClosedEvent);
    services::VornUtility* f = facade(engine());
    if (!f) return false;
    if (!f->AdsSDKInitialized.load()) {
        log("SDK is not Initialized. Make sure you have called init funtion.");
        return false;
    }
    if (!f->canShowInterBecauseOfTimeCheck()) {
        log("Cannot Show Ads because of time.");
        return false;
    }
    if (f->_areAdsRemoved.load()) return false;
    // Both tests are needed: during a reload the old ad is still held but destroyed, so a non-null
    // pointer alone does not mean there is something to show.
    if (interstitial && interstitial->canShowAd()) {
        interstitial->show();
        return true;
    }
    log("Inter Ad Failed to Show.");
    loadInterestitials();
    return false;
}

void VornInterestitials::Update() {
    if (!CallInterAdClosedEvent.load()) return;
    log("Calling Inter Ad Closed Custom Event.");
    // Taken out before it runs, so a callback that asks for the next interstitial with a callback
    // of its own keeps that one.
    std::function<void()> callback = std::move(InterAdClosedCallBack);
    // A moved-from std::function is valid but its content is unspecified, and InterHandleAdClosed
    // tests this member, so it is emptied explicitly.
    InterAdClosedCallBack = nullptr;
    // Lowered before the callback runs, so a flag raised during the callback is kept for the next
    // frame.
    CallInterAdClosedEvent.store(false);
    if (callback) callback();
}

}  // namespace mr::ads
