/*
 * Shows and hides two banner views, a simple one and a big one, through the ads SDK. A show passes
 * the facade's gates (SDK started, ads not removed), retires the previous view, creates a new one,
 * attaches five main-thread handlers and then loads an ad into it. A hide destroys the view and
 * leaves a flag raised, which a later loaded event reads to hide once more. The paid events send
 * an analytics event only while the facade's isDay0 is set. Fields, handlers and operations are
 * also bound by name for the type registry, with small adapters where an event takes an SDK
 * struct.
 */
#include "ads/banner/VornBanners.h"

#include "ads/support/PlacementSupport.h"
#include "ads/support/ReadOnlyField.h"
#include "engine/reflect/TypeRegistry.h"

#include <string>

namespace mr::ads {

namespace {

// Gives a view as one line of text, or "empty" when none is held; the null test comes first
// because the rest dereferences the view. A 320 by 50 view of unit u reads "view: u 320x50 at "
// and its position, with ", destroyed" added once it has been destroyed.
nlohmann::json describeView(const std::shared_ptr<sdk::BannerView>& view) {
    if (!view) return "empty";
    const sdk::AdSize size = view->size();
    return "view: " + view->adUnitId() + " " + std::to_string(size.width) + "x" + std::to_string(size.height) + " at " +
           sdk::toString(view->position()) + (view->destroyed() ? ", destroyed" : "");
}

}  // namespace

void VornBanners::describe(TypeBuilder<VornBanners>& t) {
    using B = VornBanners;
    // The views and requests are offered read-only, as text and as serial numbers, while the
    // flags, sizes and positions are bound to the members themselves.
    t.field(readOnlyField<B>("SimplebannerView", FieldKind::String, [](const B& b) { return describeView(b.SimplebannerView); }))
        .field(readOnlyField<B>("BigBannerView", FieldKind::String, [](const B& b) { return describeView(b.BigBannerView); }))
        .field("bannerCalledBeforeInit", &B::bannerCalledBeforeInit)
        .field("bannerHideCallSent", &B::bannerHideCallSent)
        .field("bigBannerHideCallSent", &B::bigBannerHideCallSent)
        .field(readOnlyField<B>("SimpleBannerRequest", FieldKind::Int64,
                                [](const B& b) { return nlohmann::json(b.SimpleBannerRequest.serial); }))
        .field(readOnlyField<B>("BigBannerRequest", FieldKind::Int64,
                                [](const B& b) { return nlohmann::json(b.BigBannerRequest.serial); }))
        .field("CurrentSimpleBannerSize", &B::CurrentSimpleBannerSize)
        .field("CurrentSimpleBannerPosition", &B::CurrentSimpleBannerPosition)
        .field("CurrentBigBannerPosition", &B::CurrentBigBannerPosition)
        .field("isBannerAdaptive", &B::isBannerAdaptive)
        .field("bannerBeingShown", &B::bannerBeingShown)
        .field("BigbannerBeingShown", &B::BigbannerBeingShown)
        .field("CurrentBannerTypeIsAdaptive", &B::CurrentBannerTypeIsAdaptive);
    // The two failure handlers are bound to adapters that take a plain message, because the real
    // handlers take an sdk::AdError.
    t.handler("hideBanner", &B::hideBanner)
        .handler("hideBigBanner", &B::hideBigBanner)
        .handler("log", &B::log)
        .handler("SimpleHandleOnAdLoaded", &B::SimpleHandleOnAdLoaded)
        .handler("SimpleHandleOnAdOpened", &B::SimpleHandleOnAdOpened)
        .handler("SimpleHandleOnAdClosed", &B::SimpleHandleOnAdClosed)
        .handler("BigHandleOnAdLoaded", &B::BigHandleOnAdLoaded)
        .handler("BigHandleOnAdOpened", &B::BigHandleOnAdOpened)
        .handler("BigHandleOnAdClosed", &B::BigHandleOnAdClosed)
        .handler("SimpleHandleOnAdFailedToLoad", &B::simpleFailedWithMessage)
        .handler("BigHandleOnAdFailedToLoad", &B::bigFailedWithMessage);
    t.operation("ShowBanner", &B::ShowBanner)
        .operation("showBigBanner", &B::showBigBanner)
        .operation("onBannerAdPaid", &B::simplePaidWithValue)
        .operation("onBigBannerAdPaid", &B::bigPaidWithValue);
}

// Wraps the message in an AdError with code 0 and enters the normal failure handler, so a failure
// raised by name logs and reports exactly as one from the SDK.
void VornBanners::simpleFailedWithMessage(const std::string& message) { SimpleHandleOnAdFailedToLoad(sdk::AdError{0, message}); }

void VornBanners::bigFailedWithMessage(const std::string& message) { BigHandleOnAdFailedToLoad(sdk::AdError{0, message}); }

// Enters the same handler as the SDK's paid event. That handler ignores the currency and amount,
// so the day-0 test alone decides whether an event is sent.
void VornBanners::simplePaidWithValue(const std::string& currency, std::int64_t value) {
    onBannerAdPaid(sdk::AdValue{currency, value});
}

void VornBanners::bigPaidWithValue(const std::string& currency, std::int64_t value) {
    onBigBannerAdPaid(sdk::AdValue{currency, value});
}

// The cache is one static shared by all engines, so a cached component counts only if it belongs
// to the engine asked about. Otherwise the search runs again and its result replaces the cache,
// even when that result is null.
VornBanners* VornBanners::Instance(Engine& engine) {
    if (VornBanners* cached = _Instance.get(); cached && &cached->engine() == &engine) return cached;
    VornBanners* found = engine.FindObjectOfType<VornBanners>();
    _Instance.reset(found);
    if (found) engine.DontDestroyOnLoad(found->gameObject());
    return found;
}

// Searches only while the cache is empty, so a component that wakes later does not displace the
// one already cached. The search may settle on a component other than this one.
void VornBanners::Awake() {
    if (!_Instance.get()) Instance(engine());
}

void VornBanners::log(const std::string& msg) { placementLog(engine(), msg); }

// The ids must be those stored when handlers were attached to this same view, in the order loaded,
// failed, opened, closed, paid, since an id is passed back to the event that issued it. The
// handlers come off first so that destroying the view cannot raise them.
void VornBanners::retire(sdk::BannerView& view, const ListenerIds& ids) {
    view.onAdLoaded.remove(ids[0]);
    view.onAdLoadFailed.remove(ids[1]);
    view.onAdOpened.remove(ids[2]);
    view.onAdClosed.remove(ids[3]);
    view.onAdPaid.remove(ids[4]);
    view.destroy();
}

void VornBanners::ShowBanner(services::AdSize adSize, services::AdPosition bannerPosition, bool overRideFirebaseSize) {
    // Cleared ahead of the gates, so a new show withdraws a pending hide even if the show itself
    // is then refused.
    bannerHideCallSent = false;
    log(std::string("Banner Size is Adaptive:") + boolText(isBannerAdaptive) +
        " Unless it is Overridden: Override Value is " + boolText(overRideFirebaseSize));
    services::VornUtility* f = facade(engine());
    if (!f || !f->AdsSDKInitialized.load()) {
        bannerCalledBeforeInit = true;
        log("SDK is not Initialized. Make sure you have called init funtion.");
        return;
    }
    if (f->_areAdsRemoved.load()) {
        log("Ads Are Removed.");
        return;
    }
    // May be null. The size is then still worked out and recorded below, but the method returns
    // before a view is created.
    sdk::Ads* sdkAds = adsSdk(engine());
    CurrentSimpleBannerSize = adSize;
    bannerBeingShown = true;
    CurrentSimpleBannerPosition = bannerPosition;
    // The adaptive size is used only when isBannerAdaptive is true and the caller does not
    // override it. With isBannerAdaptive true and the override true, or with isBannerAdaptive
    // false, the caller's adSize stored above stands.
    if (isBannerAdaptive && !overRideFirebaseSize) {
        CurrentSimpleBannerSize = sdkAds ? sdkAds->currentOrientationAnchoredAdaptiveBannerSize(sdk::AdSize::kFullWidth)
                                         : sdk::AdSize::AnchoredAdaptive(sdk::AdSize::kFullWidth, engine().screen().orientation);
        log("Showing Adaptive Banner");
    } else {
        log("Showing Custom Size Banner");
    }
    // The old view is retired while simpleListeners_ still holds its ids; attachSimpleHandlers
    // overwrites them for the next view.
    if (SimplebannerView) retire(*SimplebannerView, simpleListeners_);
    SimplebannerView.reset();
    if (!sdkAds) return;
    SimplebannerView = sdkAds->createBannerView(f->SimpleBannerId, CurrentSimpleBannerSize, CurrentSimpleBannerPosition);
    if (!SimplebannerView) return;
    SimpleBannerRequest = sdk::AdRequest();
    // Attached before loadAd, so no event of this load can come before there is a handler to hear
    // it.
    attachSimpleHandlers(*SimplebannerView);
    SimplebannerView->loadAd(SimpleBannerRequest);
}

// Follows the same path as ShowBanner with a fixed size. The position is recorded before the
// gates, so CurrentBigBannerPosition holds the last one requested, whether or not a view was
// created for it.
void VornBanners::showBigBanner(services::AdPosition bigBannerPosition) {
    bigBannerHideCallSent = false;
    CurrentBigBannerPosition = bigBannerPosition;
    services::VornUtility* f = facade(engine());
    if (!f || !f->AdsSDKInitialized.load()) {
        log("SDK is not Initialized. Make sure you have called init function.");
        return;
    }
    BigbannerBeingShown = true;
    if (f->_areAdsRemoved.load()) {
        log("Ads are removed.");
        return;
    }
    // Must come before attachBigHandlers replaces bigListeners_, or the old view's handlers could
    // no longer be removed.
    if (BigBannerView) retire(*BigBannerView, bigListeners_);
    BigBannerView.reset();
    sdk::Ads* sdkAds = adsSdk(engine());
    if (!sdkAds) return;
    BigBannerView = sdkAds->createBannerView(f->BigBanner_Id, bigBannerSize(), CurrentBigBannerPosition);
    if (!BigBannerView) return;
    BigBannerRequest = sdk::AdRequest();
    attachBigHandlers(*BigBannerView);
    BigBannerView->loadAd(BigBannerRequest);
}

// Raises the flag even when no view is held. Unlike retire, it leaves the handlers on the view it
// destroys, so a loaded event still on its way can reach SimpleHandleOnAdLoaded, which acts on the
// flag.
void VornBanners::hideBanner() {
    bannerHideCallSent = true;
    bannerBeingShown = false;
    if (!SimplebannerView) return;
    SimplebannerView->destroy();
    SimplebannerView.reset();
    log("Hiding BannerAds");
}

// The big banner's counterpart of hideBanner: the flag and the shown state change first, and the
// view is destroyed only if there is one, so calling it twice does no harm.
void VornBanners::hideBigBanner() {
    bigBannerHideCallSent = true;
    BigbannerBeingShown = false;
    if (!BigBannerView) return;
    BigBannerView->destroy();
    BigBannerView.reset();
    log("Hiding BigBannerAds: ");
}

void VornBanners::attachSimpleHandlers(sdk::BannerView& view) {
    using B = VornBanners;
    // A braced list is evaluated left to right, so the ids land in the order retire expects:
    // loaded, failed, opened, closed, paid. Changing the order here needs the same change there.
    // Each callback reaches the component through a WeakRef, because an event may arrive after the
    // component is gone.
    simpleListeners_ = {
        view.onAdLoaded.add(engine().mainThread().callbackOnMainThread<>(WeakRef<B>(this), "VornBanners::SimpleHandleOnAdLoaded",
                                                                         [](B& self) { self.SimpleHandleOnAdLoaded(); })),
        view.onAdLoadFailed.add(engine().mainThread().callbackOnMainThread<const sdk::AdError&>(
            WeakRef<B>(this), "VornBanners::SimpleHandleOnAdFailedToLoad",
            [](B& self, const sdk::AdError& error) { self.SimpleHandleOnAdFailedToLoad(error); })),
        view.onAdOpened.add(engine().mainThread().callbackOnMainThread<>(WeakRef<B>(this), "VornBanners::SimpleHandleOnAdOpened",
                                                                         [](B& self) { self.SimpleHandleOnAdOpened(); })),
        view.onAdClosed.add(engine().mainThread().callbackOnMainThread<>(WeakRef<B>(this), "VornBanners::SimpleHandleOnAdClosed",
                                                                         [](B& self) { self.SimpleHandleOnAdClosed(); })),
        view.onAdPaid.add(engine().mainThread().callbackOnMainThread<const sdk::AdValue&>(
            WeakRef<B>(this), "VornBanners::onBannerAdPaid", [](B& self, const sdk::AdValue& value) { self.onBannerAdPaid(value); })),
    };
}

void VornBanners::attachBigHandlers(sdk::BannerView& view) {
    using B = VornBanners;
    // Keeps the same order of ids as the simple banner's list, because both lists are handed to
    // the one retire.
    bigListeners_ = {
        view.onAdLoaded.add(engine().mainThread().callbackOnMainThread<>(WeakRef<B>(this), "VornBanners::BigHandleOnAdLoaded",
                                                                         [](B& self) { self.BigHandleOnAdLoaded(); })),
        view.onAdLoadFailed.add(engine().mainThread().callbackOnMainThread<const sdk::AdError&>(
            WeakRef<B>(this), "VornBanners::BigHandleOnAdFailedToLoad",
            [](B& self, const sdk::AdError& error) { self.BigHandleOnAdFailedToLoad(error); })),
        view.onAdOpened.add(engine().mainThread().callbackOnMainThread<>(WeakRef<B>(this), "VornBanners::BigHandleOnAdOpened",
                                                                         [](B& self) { self.BigHandleOnAdOpened(); })),
        view.onAdClosed.add(engine().mainThread().callbackOnMainThread<>(WeakRef<B>(this), "VornBanners::BigHandleOnAdClosed",
                                                                         [](B& self) { self.BigHandleOnAdClosed(); })),
        view.onAdPaid.add(engine().mainThread().callbackOnMainThread<const sdk::AdValue&>(
            WeakRef<B>(this), "VornBanners::onBigBannerAdPaid", [](B& self, const sdk::AdValue& value) { self.onBigBannerAdPaid(value); })),
    };
}

void VornBanners::SimpleHandleOnAdLoaded() {
    log("BannerHandleAdLoaded event received");
    // Applies a hide that came while the ad was loading. hideBanner raises the flag itself, so the
    // flag has to be cleared after the call; cleared before, it would be left true.
    if (bannerHideCallSent) {
        hideBanner();
        bannerHideCallSent = false;
    }
}

void VornBanners::SimpleHandleOnAdFailedToLoad(const sdk::AdError& error) {
    log("BannerHandleFailedToReceiveAd event received with message: " + error.message);
    placementEvent(engine(), "SDK_BannerFailedtoLoad");
}

void VornBanners::SimpleHandleOnAdOpened() { log("BannerHandleAdOpened event received"); }

void VornBanners::SimpleHandleOnAdClosed() { log("BannerHandleAdClosed event received"); }

// Reports the impression only while the facade exists and its isDay0 is set; on other days the
// paid event passes without a trace here.
void VornBanners::onBannerAdPaid(const sdk::AdValue& /*value*/) {
    services::VornUtility* f = facade(engine());
    if (f && f->isDay0.load()) placementEvent(engine(), "D0_Banner_Imp");
}

void VornBanners::BigHandleOnAdLoaded() {
    log("BigBannerHandleAdLoaded event received");
    if (bigBannerHideCallSent) {
        hideBigBanner();
        bigBannerHideCallSent = false;
    }
    // A pending hide of the simple banner is settled here too. For example, after hideBanner and
    // then showBigBanner, the big ad loads with bannerHideCallSent true and no simple view held:
    // hideBanner finds nothing to destroy, and the flag ends false.
    if (bannerHideCallSent) {
        hideBanner();
        bannerHideCallSent = false;
    }
}

void VornBanners::BigHandleOnAdFailedToLoad(const sdk::AdError& error) {
    log("BigBannerHandleFailedToReceiveAd event received with message: " + error.message);
    placementEvent(engine(), "BigBanerFailedtoLoad");
}

void VornBanners::BigHandleOnAdOpened() { log("BigBannerHandleAdOpened event received"); }

void VornBanners::BigHandleOnAdClosed() {}

// Works as onBannerAdPaid does, under an event name of its own, so the two placements can be told
// apart in analytics.
void VornBanners::onBigBannerAdPaid(const sdk::AdValue& /*value*/) {
    services::VornUtility* f = facade(engine());
    if (f && f->isDay0.load()) placementEvent(engine(), "D0_BigBanner_Imp");
}

}  // namespace mr::ads
