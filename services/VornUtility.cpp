/*
 * Holds the facade's lifecycle, its instance lookup, its log and its manager lookups. Awake claims
 * the stored instance, Start subscribes to scene loads and begins the consent flow, and Update
 * carries out requests that other code left as atomic flags. Managers are searched for on every
 * call, so one that is loaded later is found and one that is missing is simply skipped.
 */
#include "services/VornUtility.h"

#include "engine/core/Engine.h"
#include "engine/core/TakeFlag.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "services/ports/RewardedInterPanelPort.h"
#include "services/ports/VornBannersPort.h"
#include "services/ports/VornInterestitialsPort.h"
#include "services/ports/VornOpenAdsPort.h"
#include "services/ports/VornReviewPort.h"
#include "services/ports/VornRewardedInterestitialPort.h"
#include "services/ports/VornRewardedVideoPort.h"
#include "services/VornFirebase.h"


namespace mr::services {

VornUtility::VornUtility() = default;

VornUtility* VornUtility::Instance() { return _Instance.get(); }

VornUtility* VornUtility::Instance(Engine& engine) {
    // A stored facade that belongs to another engine is not returned; the search below replaces
    // it, storing null if this engine has none.
    if (VornUtility* stored = _Instance.get(); stored && &stored->engine() == &engine) return stored;
    VornUtility* found = engine.FindObjectOfType<VornUtility>();
    _Instance.reset(found);
    if (found) engine.DontDestroyOnLoad(found->gameObject());
    return found;
}

void VornUtility::Awake() {
    // Starts the interstitial gate at launch: with adTimerInter 30 it stays shut for the first 30
    // seconds unless the reference point is moved.
    lastAdShownTime.store(utcNow());
    // A second facade is left alone: it simply is not the stored instance.
    if (!_Instance.get()) Instance(engine());
}

void VornUtility::Start() {
    log("Start Method Called.");
    currentActiveSceneName = SplashSceneName;
    // The subscription holds the facade weakly, so a scene load after its destruction does
    // nothing.
    WeakRef<VornUtility> self(this);
    sceneLoadedSubscription_ = engine().scenes().addSceneLoaded([self](const Scene& scene) {
        if (VornUtility* facade = self.get()) facade->OnSceneLoaded(scene);
    });
    engine().screen().sleepTimeout = Screen::kNeverSleep;
    dayZeroCheck();
    startConsentFlow();
}

void VornUtility::Update() {
    // The stored preference is what areAdsRemoved reads, so the removal outlasts this run. The
    // request is cleared last, after the banners are hidden.
    if (pleaseRemoveAds.load()) {
        engine().prefs().SetInt(kRemoveAdsKey, 1);
        hideBanner();
        hideBigBanner();
        _areAdsRemoved.store(true);
        pleaseRemoveAds.store(false);
    }
    if (takeFlag(StartFirebaseInitialization)) VornFirebase::Instance(engine()).InitializeFirebase();
    if (takeFlag(flg_openGoogleReviewDialog)) {
        if (VornReviewPort* review = reviewManager()) review->ShowRateUsDialog();
    }
}

void VornUtility::OnDisable() {
    // Zero means not subscribed, so a repeated OnDisable removes nothing twice.
    if (sceneLoadedSubscription_ != 0) {
        engine().scenes().removeSceneLoaded(sceneLoadedSubscription_);
        sceneLoadedSubscription_ = 0;
    }
}

void VornUtility::OnSceneLoaded(const Scene& /*scene*/) {
    currentActiveSceneName = engine().scenes().GetActiveScene().name;
}

void VornUtility::onSceneLoadedByName(const std::string& /*sceneName*/) { OnSceneLoaded(engine().scenes().GetActiveScene()); }

namespace {
// The error code is fixed at 0; only the message varies.
std::optional<sdk::FormError> formError(const std::string& message) {
    if (message.empty()) return std::nullopt;
    return sdk::FormError{0, message};
}
}  // namespace

void VornUtility::onConsentInfoUpdatedWith(const std::string& errorMessage) { OnConsentInfoUpdated(formError(errorMessage)); }
void VornUtility::onLoadConsentFormWith(const std::string& errorMessage) { OnLoadConsentForm(nullptr, formError(errorMessage)); }
void VornUtility::onShowFormWith(const std::string& errorMessage) { OnShowForm(formError(errorMessage)); }

void VornUtility::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        log("The App is in Bckground");
        return;
    }
    log("The App is No Longer in Bckground");
    if (VornOpenAdsPort* open = openAds()) open->checkForOpenAdsOnStateChanged(true);
}

void VornUtility::log(std::string_view msg) {
    if (EnableLogs.load()) {
        // The qualification is needed because this class's own log hides the one in Component.
        Component::log().info("Vorn: " + std::string(msg));
    } else if (logOnce.exchange(false)) {
        // exchange hands the old true to a single caller, so threads logging together still print
        // the notice once.
        Component::log().info("Vorn: All Logs are Disabled");
    }
}

UtcTime VornUtility::utcNow() const { return engine().time().utcNow(); }

VornBannersPort* VornUtility::banners() const { return engine().FindObjectOfType<VornBannersPort>(); }
VornInterestitialsPort* VornUtility::interestitials() const { return engine().FindObjectOfType<VornInterestitialsPort>(); }
VornRewardedVideoPort* VornUtility::rewardedVideo() const { return engine().FindObjectOfType<VornRewardedVideoPort>(); }
VornRewardedInterestitialPort* VornUtility::rewardedInterestitial() const {
    return engine().FindObjectOfType<VornRewardedInterestitialPort>();
}
VornOpenAdsPort* VornUtility::openAds() const { return engine().FindObjectOfType<VornOpenAdsPort>(); }
VornReviewPort* VornUtility::reviewManager() const { return engine().FindObjectOfType<VornReviewPort>(); }

}  // namespace mr::services
