/*
 * Loads an app-open ad, shows it at start-up or when the app regains focus, and moves the app from
 * its first scene to the main menu. Events and checks mostly just raise atomic flags, and Update
 * takes those flags each frame and does the loading, showing, cover and scene work. At start-up a
 * wait routine runs beside the load: whichever ends first opens the menu, and startupOver_ keeps
 * that to one time. A show raises a cover, waits briefly and then presents the ad; the dismissed
 * or failed event has the cover taken down again.
 */
#include "ads/openad/VornOpenAds.h"

#include "ads/support/PlacementSupport.h"
#include "ads/support/ReadOnlyField.h"
#include "engine/core/TakeFlag.h"
#include "engine/reflect/TypeRegistry.h"
#include "services/RemoteValueText.h"

#include <string>
#include <utility>

namespace mr::ads {

using AppOpenPtr = std::shared_ptr<sdk::AppOpenAd>;

namespace {

// Takes the time from the facade, so ad ages and pacing use one clock; without a facade it gives a
// default UtcTime.
UtcTime utcNow(Engine& engine) {
    services::VornUtility* f = facade(engine);
    return f ? f->utcNow() : UtcTime{};
}

}  // namespace

void VornOpenAds::describe(TypeBuilder<VornOpenAds>& t) {
    using O = VornOpenAds;
    // The ad appears as text and the wait routine as its id, both read-only; the flags are bound
    // directly, so a tool that sets one triggers the matching step in the next Update.
    t.field(readOnlyField<O>("Openad", FieldKind::String, [](const O& o) { return describeAd(o.Openad); }))
        .field("isShowingOpenAd", &O::isShowingOpenAd)
        .field("OpenAdDismissed", &O::OpenAdDismissed)
        .field("CurrentOpenAdID", &O::CurrentOpenAdID)
        .field("_OpenAdID", &O::_OpenAdID)
        .field("ShowMultipleOpenAds", &O::ShowMultipleOpenAds)
        .field("loadTime", &O::loadTime)
        .field("openAdIsShownOnceOnStart", &O::openAdIsShownOnceOnStart)
        .field("maxWaitToShowOpenAd", &O::maxWaitToShowOpenAd)
        .field(readOnlyField<O>("AdWaitRoutine", FieldKind::Int64, [](const O& o) { return nlohmann::json(o.AdWaitRoutine.id); }))
        .field("showOpenAds3rdPartyDependancy", &O::showOpenAds3rdPartyDependancy)
        .field("CallFromFirebase_StartOpenAdFuntionality", &O::CallFromFirebase_StartOpenAdFuntionality)
        .field("flg_LoadOpenAd", &O::flg_LoadOpenAd)
        .field("flg_showOpenAd", &O::flg_showOpenAd)
        .field("flg_stopSceneWaitRoutines", &O::flg_stopSceneWaitRoutines);
    t.handler("checkForOpenAdsOnStateChanged", &O::checkForOpenAdsOnStateChanged)
        .handler("LoadOpenAds", &O::LoadOpenAds)
        .handler("showOpenAds", &O::showOpenAds)
        .handler("showOpenAdInternal", &O::showOpenAdInternal)
        .handler("InternalOpeanAdOnStartup", &O::InternalOpeanAdOnStartup)
        .handler("startSceneWaitRoutine", &O::startSceneWaitRoutine)
        .handler("stopSceneWaitRoutines", &O::stopSceneWaitRoutines)
        .handler("log", &O::log)
        .handler("HandleAdDidDismissFullScreenContent", &O::HandleAdDidDismissFullScreenContent)
        .handler("HandleAdDidPresentFullScreenContent", &O::HandleAdDidPresentFullScreenContent)
        .handler("HandleAdDidRecordImpression", &O::HandleAdDidRecordImpression)
        .handler("HandleAdFailedToPresentFullScreenContent", &O::failedToPresentWithMessage)
        .handler("showOpenAdInternalRoutine", &O::startShowOpenAdInternalRoutine);
    t.operation("IsOpenAdAvailable", &O::IsOpenAdAvailable)
        .operation("shouldShowOpenAdOnAppStateChanged", &O::shouldShowOpenAdOnAppStateChanged)
        .operation("HandlePaidEvent", &O::paidWithValue);
}

// Starts the routine as a coroutine, because a handler called by name cannot wait for it.
void VornOpenAds::startShowOpenAdInternalRoutine(float delay) { StartCoroutine(showOpenAdInternalRoutine(delay)); }

// Enters the real handler with error code 0, so the ad is dropped and a reload requested as after
// a failure from the SDK.
void VornOpenAds::failedToPresentWithMessage(const std::string& message) {
    HandleAdFailedToPresentFullScreenContent(sdk::AdError{0, message});
}

void VornOpenAds::paidWithValue(const std::string& currency, std::int64_t value) { HandlePaidEvent(sdk::AdValue{currency, value}); }

// The cached component is used only for its own engine; for another one the search runs again and
// overwrites the cache, with null if nothing is found.
VornOpenAds* VornOpenAds::Instance(Engine& engine) {
    if (VornOpenAds* cached = _Instance.get(); cached && &cached->engine() == &engine) return cached;
    VornOpenAds* found = engine.FindObjectOfType<VornOpenAds>();
    _Instance.reset(found);
    return found;
}

void VornOpenAds::Awake() {
    if (!_Instance.get()) Instance(engine());
    // Gives loadTime a starting value, so the age logged by IsOpenAdAvailable before the first
    // load is measured from here.
    loadTime.store(utcNow(engine()));
}

void VornOpenAds::Start() {
    services::VornUtility* f = facade(engine());
    // Copies the method's answer into the atomic flag that the load and show methods of the
    // placements test. It only ever raises the flag here, never lowers it.
    if (f && f->areAdsRemoved()) f->_areAdsRemoved.store(true);
}

void VornOpenAds::log(const std::string& msg) { placementLog(engine(), msg); }

// True only while the splash scene is active and openMainMenu has not yet run. It is false without
// a facade, which lets openMainMenu use the facade unchecked after this test.
bool VornOpenAds::onFirstScene() {
    services::VornUtility* f = facade(engine());
    return !startupOver_ && f && f->currentActiveSceneName == f->SplashSceneName;
}

// Does nothing when the facade or its cover object is gone, so callers need not check for either.
void VornOpenAds::setCover(bool up) {
    services::VornUtility* f = facade(engine());
    if (!f) return;
    if (GameObject* cover = f->OpenAdBG.get()) cover->SetActive(up);
}

void VornOpenAds::openMainMenu() {
    // The loader of the first scene opens the menu too: whoever comes second finds the app off
    // the first scene (or the menu already on its way, which the engine does not load twice).
    if (!onFirstScene()) return;
    // From here on the app is past its start-up, even where the splash and the menu are one
    // scene (the ads harness): a later app-open ad is no start-up ad.
    startupOver_ = true;
    const std::string& menu = facade(engine())->MainMenuSceneName;
    if (menu == engine().scenes().GetActiveScene().name) return;  // already there: loaded once
    if (!engine().scenes().LoadSceneAsync(menu)) {
        Component::log().error("VornOpenAds: there is no scene named '" + menu + "' to open as the main menu");
    }
}

// The order of the steps matters. The cover of a dismissed ad goes down before a new show may
// raise it, and the show comes before the menu is opened, so at start-up the scene change happens
// with the cover already up.
void VornOpenAds::Update() {
    if (takeFlag(OpenAdDismissed)) setCover(false);
    if (takeFlag(CallFromFirebase_StartOpenAdFuntionality)) {
        startSceneWaitRoutine();
        InternalOpeanAdOnStartup();
    }
    if (takeFlag(flg_LoadOpenAd)) LoadOpenAds();
    if (takeFlag(flg_showOpenAd)) showOpenAds();
    if (takeFlag(flg_stopSceneWaitRoutines)) {
        // The wait is stopped before the menu opens, so the timeout does not come later for a
        // start-up that is already over.
        if (AdWaitRoutine) StopCoroutine(AdWaitRoutine);
        AdWaitRoutine = {};
        openMainMenu();
    }
}

// Decides how start-up goes on. With app-open ads enabled and none ready it asks for a load; with
// ads removed or app-open ads disabled it ends the wait at once, but only on the first scene, so
// the user does not sit through a timeout for an ad that will not come.
void VornOpenAds::InternalOpeanAdOnStartup() {
    services::VornUtility* f = facade(engine());
    if (!f) return;
    if (f->EnableOpenAds) {
        if (f->areAdsRemoved()) {
            log("Ads Are Removed.");
            if (onFirstScene()) flg_stopSceneWaitRoutines.store(true);
            return;
        }
        if (IsOpenAdAvailable()) return;
        flg_LoadOpenAd.store(true);
        log("Call sent to load OpenAds.");
        return;
    }
    if (onFirstScene()) {
        flg_stopSceneWaitRoutines.store(true);
        log("Open Ads are disabled. Cannot Show.");
    }
}

// Keeps the handle so that Update or stopSceneWaitRoutines can end the wait early.
void VornOpenAds::startSceneWaitRoutine() { AdWaitRoutine = StartCoroutine(MaxWaitToSwitchScenes()); }

void VornOpenAds::stopSceneWaitRoutines() {
    if (!AdWaitRoutine) return;
    StopCoroutine(AdWaitRoutine);
    AdWaitRoutine = {};
}

// Sets the upper limit on how long the first scene waits for an ad: after maxWaitToShowOpenAd
// seconds the menu opens even if the load is still running.
Routine VornOpenAds::MaxWaitToSwitchScenes() {
    co_await WaitForSeconds{maxWaitToShowOpenAd};
    // Cleared by the routine itself, so nobody later tries to stop a routine that has finished its
    // wait.
    AdWaitRoutine = {};
    if (onFirstScene()) {
        log("Scene Switched after Waiting for Ad.");
        openMainMenu();
    }
}

// Asks for an ad and returns; HandleAdLoadCompleted receives the outcome on the main thread. The
// ad held so far stays in place until then.
void VornOpenAds::LoadOpenAds() {
    services::VornUtility* f = facade(engine());
    if (!f) return;
    if (f->_areAdsRemoved.load()) {
        log("Ads are removed. Returning.");
        return;
    }
    log("Loading Open Ads. ");
    const sdk::AdRequest request;
    // Read anew from the facade for each load, so an id changed there takes effect with the next
    // request.
    _OpenAdID = f->OpenAdID;
    sdk::Ads* sdkAds = adsSdk(engine());
    if (!sdkAds) return;
    sdkAds->loadAppOpen(_OpenAdID, engine().screen().orientation, request,
                        engine().mainThread().callbackOnMainThread<AppOpenPtr, std::optional<sdk::AdError>>(
                            WeakRef<VornOpenAds>(this), "VornOpenAds::HandleAdLoadCompleted",
                            [](VornOpenAds& self, AppOpenPtr ad, std::optional<sdk::AdError> error) {
                                self.HandleAdLoadCompleted(std::move(ad), std::move(error));
                            }));
}

void VornOpenAds::HandleAdLoadCompleted(AppOpenPtr ad, std::optional<sdk::AdError> error) {
    // The previous ad goes whatever the outcome, so after a failed load Openad is empty and
    // IsOpenAdAvailable returns false.
    if (Openad) {
        Openad->destroy();
        Openad.reset();
    }
    // A load that brings neither an ad nor an error counts as a failed one.
    if (!error && !ad) error = sdk::AdError{0, "no ad was returned"};
    services::VornUtility* f = facade(engine());
    if (error) {
        log("Failed to load the open ad. (reason: " + error->message + ") ");
        // With the SDK started, a failure on the first scene ends the wait and the app goes on
        // without an ad. With the SDK not yet started, the load is asked for again in the next
        // Update.
        if (f && f->AdsSDKInitialized.load()) {
            if (onFirstScene()) flg_stopSceneWaitRoutines.store(true);
        } else {
            flg_LoadOpenAd.store(true);
        }
        return;
    }
    Openad = std::move(ad);
    // Marks the start of the ad's usable time, which IsOpenAdAvailable measures.
    loadTime.store(utcNow(engine()));
    // The first ad to arrive on the first scene raises both flags. The next Update shows it first,
    // raising the cover, and then stops the wait and opens the menu. An ad that arrives after the
    // timeout finds onFirstScene false and is only kept.
    if (onFirstScene() && !openAdIsShownOnceOnStart) {
        flg_stopSceneWaitRoutines.store(true);
        openAdIsShownOnceOnStart = true;
        flg_showOpenAd.store(true);
    }
}

// An ad counts as available while it is held and younger than kAvailableHours. Loaded 5400 seconds
// ago, it has an age of 5400 / 3600 = 1.5 hours. An age exactly at the limit is already too old.
bool VornOpenAds::IsOpenAdAvailable() {
    const double hours = utcNow(engine()).secondsSince(loadTime.load()) / 3600.0;
    log("IsOpenAdAvailable Values: " + services::shortestDecimal(hours));
    log(Openad ? "OpenAd is not Null." : "OpenAd is Null.");
    return Openad && hours < kAvailableHours;
}

// Spaces app-open ads from the last full-screen ad, interstitials included, since their handlers
// stamp the facade's last-shown time as well. The gap must be longer than
// kForegroundPacingSeconds; an equal one is refused.
bool VornOpenAds::shouldShowOpenAdOnAppStateChanged() {
    services::VornUtility* f = facade(engine());
    if (!f) return false;
    const double seconds = f->utcNow().secondsSince(f->lastAdShownTime.load());
    log("LastAdShow Time: " + services::shortestDecimal(seconds));
    return seconds > kForegroundPacingSeconds;
}

void VornOpenAds::showOpenAds() {
    services::VornUtility* f = facade(engine());
    if (!f) return;
    if (f->_areAdsRemoved.load()) {
        log("Ads are removed. Returning.");
        return;
    }
    // Also guarantees that Openad is not null, which the dereference for attachHandlers below
    // relies on.
    if (!IsOpenAdAvailable()) {
        log("Open Ad is not Available at the moment.");
        return;
    }
    log("Open Ad Show call Started.");
    if (isShowingOpenAd.load()) {
        log("Open Ad Not Available, Already Showing. Returning.");
        return;
    }
    attachHandlers(*Openad);
    // Raised before the delay, so the scene is hidden from now until the ad has closed or failed.
    setCover(true);
    StartCoroutine(showOpenAdInternalRoutine(kShowDelaySeconds));
}

void VornOpenAds::attachHandlers(sdk::AppOpenAd& ad) {
    using O = VornOpenAds;
    // Off first, so each handler is on the ad once however often a show is prepared for it.
    if (handlersOn_.lock().get() == &ad) {
        ad.onAdFullScreenContentClosed.remove(listeners_[0]);
        ad.onAdFullScreenContentFailed.remove(listeners_[1]);
        ad.onAdFullScreenContentOpened.remove(listeners_[2]);
        ad.onAdImpressionRecorded.remove(listeners_[3]);
        ad.onAdPaid.remove(listeners_[4]);
    }
    // The order closed, failed, opened, impression, paid must match the indexes in the removals
    // above, because the list is filled left to right.
    listeners_ = {
        ad.onAdFullScreenContentClosed.add(
            engine().mainThread().callbackOnMainThread<>(WeakRef<O>(this), "VornOpenAds::HandleAdDidDismissFullScreenContent",
                                                         [](O& self) { self.HandleAdDidDismissFullScreenContent(); })),
        ad.onAdFullScreenContentFailed.add(engine().mainThread().callbackOnMainThread<const sdk::AdError&>(
            WeakRef<O>(this), "VornOpenAds::HandleAdFailedToPresentFullScreenContent",
            [](O& self, const sdk::AdError& error) { self.HandleAdFailedToPresentFullScreenContent(error); })),
        ad.onAdFullScreenContentOpened.add(
            engine().mainThread().callbackOnMainThread<>(WeakRef<O>(this), "VornOpenAds::HandleAdDidPresentFullScreenContent",
                                                         [](O& self) { self.HandleAdDidPresentFullScreenContent(); })),
        ad.onAdImpressionRecorded.add(engine().mainThread().callbackOnMainThread<>(
            WeakRef<O>(this), "VornOpenAds::HandleAdDidRecordImpression", [](O& self) { self.HandleAdDidRecordImpression(); })),
        ad.onAdPaid.add(engine().mainThread().callbackOnMainThread<const sdk::AdValue&>(
            WeakRef<O>(this), "VornOpenAds::HandlePaidEvent", [](O& self, const sdk::AdValue& value) { self.HandlePaidEvent(value); })),
    };
    // Remembers which ad carries the handlers; this holds because the caller passes the ad that
    // Openad points to.
    handlersOn_ = Openad;
}

Routine VornOpenAds::showOpenAdInternalRoutine(float delay) {
    co_await WaitForSecondsRealtime{delay};
    showOpenAdInternal();
}

// Tests the ad again, because it may have been dropped or replaced during the delay.
void VornOpenAds::showOpenAdInternal() {
    log("Test OpenAdInternal");
    if (Openad && Openad->canShowAd()) {
        Openad->show();
        return;
    }
    log("Cannot Show OpenAd, Either its Null of Its Not Loaded.");
    // Nothing will close, so nothing would take the cover down; an ad already on screen keeps it.
    if (!isShowingOpenAd.load()) setCover(false);
}

void VornOpenAds::checkForOpenAdsOnStateChanged(bool focus) {
    services::VornUtility* f = facade(engine());
    if (!f) return;
    // The conditions run left to right and stop at the first false one, so the pacing check and
    // its log line are reached only when the three plain flags are true.
    if (focus && showOpenAds3rdPartyDependancy && ShowMultipleOpenAds && shouldShowOpenAdOnAppStateChanged() &&
        !f->AdShowingAtTheMoment.load() && f->EnableOpenAds) {
        flg_showOpenAd.store(true);
        log("Showing OpenAd on State Changed.");
        return;
    }
    // The four values are, in order: ShowMultipleOpenAds, enough time since the last ad, no ad
    // showing, app-open ads enabled. The focus argument and showOpenAds3rdPartyDependancy are not
    // among them, so losing focus can log four positive values.
    std::string line = std::string("Cannot Show Open Ads on State Changed.") + boolText(ShowMultipleOpenAds) + " : ";
    line += boolText(shouldShowOpenAdOnAppStateChanged());
    line += std::string(" : ") + boolText(!f->AdShowingAtTheMoment.load()) + " : " + boolText(f->EnableOpenAds);
    log(line);
}

// Lets go of the shown ad, restarts the pacing from the close, and leaves the cover to the next
// Update through OpenAdDismissed. Another ad is loaded only if ShowMultipleOpenAds is set.
void VornOpenAds::HandleAdDidDismissFullScreenContent() {
    log("Closed app open ad");
    Openad.reset();
    isShowingOpenAd.store(false);
    CurrentOpenAdID = 1;
    if (services::VornUtility* f = facade(engine())) f->setLastAdShownTimeToNow();
    if (ShowMultipleOpenAds) flg_LoadOpenAd.store(true);
    OpenAdDismissed.store(true);
}

// The cover was raised before the show, so a failure must raise OpenAdDismissed too, or the cover
// would stay up. The reload is asked for whatever ShowMultipleOpenAds says.
void VornOpenAds::HandleAdFailedToPresentFullScreenContent(const sdk::AdError& error) {
    log("Failed to present the ad (reason: " + error.message + ") ");
    Openad.reset();
    flg_LoadOpenAd.store(true);
    OpenAdDismissed.store(true);
}

void VornOpenAds::HandleAdDidPresentFullScreenContent() {
    // Makes showOpenAds refuse a second show, and keeps the cover up in showOpenAdInternal, until
    // the ad is dismissed.
    isShowingOpenAd.store(true);
    log("Displayed app open ad");
}

void VornOpenAds::HandleAdDidRecordImpression() { log("Recorded ad impression"); }

void VornOpenAds::HandlePaidEvent(const sdk::AdValue& value) {
    log("Received paid event. (currency: " + value.currencyCode + ", value: " + std::to_string(value.value) + " ");
    services::VornUtility* f = facade(engine());
    // As with the other placements, the impression event goes out only while the facade's isDay0
    // is set.
    if (f && f->isDay0.load()) placementEvent(engine(), "D0_OpenAd_Imp");
}

}  // namespace mr::ads
