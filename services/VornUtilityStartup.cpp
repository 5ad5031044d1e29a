// The facade's start-up: the day-0 check, the consent flow and the ads SDK start.
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "sdk/core/Platform.h"
#include "services/VornFirebase.h"
#include "services/VornUtility.h"
#include "services/ports/VornBannersPort.h"
#include "services/ports/VornInterestitialsPort.h"
#include "services/ports/VornReviewPort.h"
#include "services/ports/VornRewardedInterestitialPort.h"
#include "services/ports/VornRewardedVideoPort.h"

#include <cstdio>
#include <ctime>

namespace mr::services {

namespace {

// "yyyy-MM-dd" of a moment given in local seconds since 1970.
std::string localDateText(std::int64_t localSeconds) {
    // The seconds already carry the local offset, so gmtime_r only splits them into fields;
    // localtime_r would apply the zone a second time. For example, 86400 gives "1970-01-02"
    // whatever the device's zone.
    const auto t = static_cast<std::time_t>(localSeconds);
    std::tm date{};
    gmtime_r(&t, &date);
    // With 32-bit ints, three numbers of up to 11 characters, two dashes and the terminator need
    // 36 bytes, so even an extreme date is not cut short.
    char text[40];
    // tm_year counts from 1900 and tm_mon from 0: 5 March 2024 is held as 124, 2, 5 and printed as
    // "2024-03-05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    return text;
}

// Pairs an id member of the facade with the value it gets in test mode. The pointer to member lets
// one loop in startAdsSdk assign them all, so another id needs only another row.
struct TestUnit {
    std::string VornUtility::*field;
    const char* id;
};

// The ad network's public test identifiers.
const TestUnit kTestUnits[] = {
    {&VornUtility::SimpleBannerId, "ca-app-pub-3940256099942544/6300978111"},
    {&VornUtility::Interestitial_Id, "ca-app-pub-3940256099942544/1033173712"},
    {&VornUtility::BigBanner_Id, "ca-app-pub-3940256099942544/6300978111"},
    {&VornUtility::RewardedInterestitial_Id, "ca-app-pub-3940256099942544/5354046379"},
    {&VornUtility::RewardedVideo_Id, "ca-app-pub-3940256099942544/5224354917"},
    {&VornUtility::OpenAdID, "ca-app-pub-3940256099942544/3419835294"},
};

}  // namespace

// Compares calendar dates as text, not elapsed time: a first launch at 23:50 followed by another
// at 00:10 is already past day 0. The date is stored only while none is present, so later launches
// keep comparing with the first one.
void VornUtility::dayZeroCheck() {
    Preferences& prefs = engine().prefs();
    const std::string stored = prefs.GetString(kFirstLaunchDateKey, "");
    const std::string today = localDateText(engine().time().localNowSeconds());
    // The empty string is also the default passed to GetString, so a missing key and an empty
    // stored value both count as a first launch.
    if (stored.empty()) {
        prefs.SetString(kFirstLaunchDateKey, today);
        prefs.Save();
        isDay0.store(true);
        log("Today is D0");
    } else if (stored == today) {
        isDay0.store(true);
        log("Today is D0");
    } else {
        isDay0.store(false);
        log("Today is Not D0");
    }
}

// ---- Consent ----
// The callbacks may arrive on an SDK thread; each is handed to the main thread as it arrives
// (callbackOnMainThread, made here on the main thread), so the whole chain runs there and the
// SDK thread touches nothing but the main-thread queue.

void VornUtility::startConsentFlow() {
    // First link of a chain: info update, form load, form display. Each of the three callbacks
    // either starts the next link or ends the chain by raising StartFirebaseInitialization.
    sdk::Platform* platform = sdk::platformOf(engine());
    if (!platform) return;
    sdk::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    platform->consent().requestConsentInfoUpdate(
        parameters, engine().mainThread().callbackOnMainThread<std::optional<sdk::FormError>>(
                        WeakRef<VornUtility>(this), "VornUtility::OnConsentInfoUpdated",
                        [](VornUtility& facade, std::optional<sdk::FormError>& error) { facade.OnConsentInfoUpdated(std::move(error)); }));
}

// An error, or no form to offer, ends the chain here. The flag goes up on these exits too, so a
// failed consent request raises it just as a completed one does.
void VornUtility::OnConsentInfoUpdated(std::optional<sdk::FormError> error) {
    if (error) {
        log("Error in OnConsentInfoUpdated " + error->message);
        StartFirebaseInitialization.store(true);
        return;
    }
    sdk::Platform* platform = sdk::platformOf(engine());
    if (!platform || !platform->consent().isConsentFormAvailable()) {
        StartFirebaseInitialization.store(true);
        return;
    }
    platform->consent().loadForm(
        engine().mainThread().callbackOnMainThread<std::shared_ptr<sdk::ConsentForm>, std::optional<sdk::FormError>>(
            WeakRef<VornUtility>(this), "VornUtility::OnLoadConsentForm",
            [](VornUtility& facade, std::shared_ptr<sdk::ConsentForm>& form, std::optional<sdk::FormError>& loadError) {
                // The callback's arguments arrive as references and are moved on, so the handler
                // owns the form and the error from here.
                facade.OnLoadConsentForm(std::move(form), std::move(loadError));
            }));
}

void VornUtility::OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error) {
    if (error) {
        log("Error in OnLoadConsentForm " + error->message);
        StartFirebaseInitialization.store(true);
        return;
    }
    // Kept in a member because show() reports back through a later callback, after this function's
    // own reference would be gone.
    _consentForm = std::move(form);
    sdk::Platform* platform = sdk::platformOf(engine());
    // The form is shown only while consent is Required; with another status it stays loaded in the
    // member and the chain ends without a dialog.
    if (!_consentForm || !platform || platform->consent().consentStatus() != sdk::ConsentStatus::Required) {
        StartFirebaseInitialization.store(true);
        return;
    }
    _consentForm->show(engine().mainThread().callbackOnMainThread<std::optional<sdk::FormError>>(
        WeakRef<VornUtility>(this), "VornUtility::OnShowForm",
        [](VornUtility& facade, std::optional<sdk::FormError>& showError) { facade.OnShowForm(std::move(showError)); }));
}

// Last link: the flag is raised before the error is looked at, because both outcomes end the chain
// and differ only in what is logged.
void VornUtility::OnShowForm(std::optional<sdk::FormError> error) {
    StartFirebaseInitialization.store(true);
    if (error) {
        log("Error in OnShowForm " + error->message);
    } else {
        log("No Error in OnShowForm ");
    }
}

// ---- Ads SDK ----

void VornUtility::initVornUtility(AdSize DefaultBannerSize, AdPosition DefaultBannerPosition, bool isDefaultBannerAdaptive) {
    Component::log().info("SDK VERSION: " + sdkVersion);
    // The defaults are stored before the check below, so a call made after the SDK has started
    // still updates them. onAdsSdkInitialized reads the size and position back from the port.
    if (VornBannersPort* b = banners()) {
        b->CurrentBannerTypeIsAdaptive = isDefaultBannerAdaptive;
        b->CurrentSimpleBannerSize = DefaultBannerSize;
        b->CurrentSimpleBannerPosition = DefaultBannerPosition;
    }
    if (AdsSDKInitialized.load()) return;
    startAdsSdk();
}

// The order matters: the test ids are put in place before initialize(), whose completion starts
// the ad loads. initialize() reports through onAdsSdkInitialized, and the steps after it here do
// not wait for that report.
void VornUtility::startAdsSdk() {
    sdk::Platform* platform = sdk::platformOf(engine());
    if (EnableTestMode) {
        // Overwrites the ids configured on the facade; the simple and the big banner get the same
        // test id.
        for (const TestUnit& unit : kTestUnits) this->*unit.field = unit.id;
    }
    if (EnableQualityControl.load()) {
        if (platform) {
            if (std::shared_ptr<sdk::NativeClass> qc = platform->nativeBridge().findClass("QualityControl")) {
                qc->callStatic("create");
                qc->callStatic("start");
            }
        }
        log("QC Started");
    }
    if (areAdsRemoved()) _areAdsRemoved.store(true);
    if (platform) {
        platform->ads().initialize(engine().mainThread().callbackOnMainThread<const sdk::InitializationStatus&>(
            WeakRef<VornUtility>(this), "VornUtility::onAdsSdkInitialized",
            [](VornUtility& facade, const sdk::InitializationStatus&) { facade.onAdsSdkInitialized(); }));
    }
    if (VornReviewPort* review = reviewManager()) review->loadData();
    // The function is read at this point, so it must be set before the SDK start to be passed on
    // from here.
    if (customRemoteValuesFuntion) VornFirebase::Instance(engine()).addCustomRemoteValuesToDefaults(customRemoteValuesFuntion);
}

// The flag is raised first, so anything called below that reads it already sees the SDK as
// started.
void VornUtility::onAdsSdkInitialized() {
    AdsSDKInitialized.store(true);
    log("Ads SDK Initialized");
    VornBannersPort* b = banners();
    if (EnableBannerOnInit || (b && b->bannerCalledBeforeInit)) {
        if (b) {
            // Takes the port's current values, whether they are its own defaults, those stored by
            // initVornUtility or later changes.
            b->ShowBanner(b->CurrentSimpleBannerSize, b->CurrentSimpleBannerPosition, false);
            b->bannerCalledBeforeInit = false;
        }
        if (SDKInitSuccessCallback) SDKInitSuccessCallback();
    }
    if (VornInterestitialsPort* inter = interestitials()) inter->loadInterestitials();
    if (VornRewardedVideoPort* rv = rewardedVideo()) rv->loadRewardedVideoAds();
    // Rewarded interstitials have a switch of their own, while the other two kinds load whenever
    // their manager is found.
    if (EnableRewardedInterestitial) {
        if (VornRewardedInterestitialPort* ri = rewardedInterestitial()) ri->loadRewardedInterestitial();
    }
}

}  // namespace mr::services
