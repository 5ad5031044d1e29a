#pragma once
// The one entry point of the ads-and-services layer, on the persistent services object of the
// first scene. Game code calls only this class. It starts consent, remote configuration and the
// ads SDK, forwards every ad request to the placement manager that owns the format (found among
// the loaded objects through the ports in services/ports/), forwards events and remote reads to
// VornFirebase, and keeps the rules and the state shared by all placements: the interstitial time
// gate, the ads-removed flag, the day-0 flag, the rating trigger and the layer's log switch.
//
// Threads: everything runs on the main thread except the SDK callbacks. The request flags those
// callbacks raise, and every value a placement's SDK callback may write or read, are atomic; work
// that does more than raise a flag is handed to the main-thread queue as the callback arrives
// (MainThreadQueue::callbackOnMainThread).
#include "engine/core/Component.h"
#include "engine/core/Scenes.h"
#include "engine/core/UtcTime.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "services/SdkTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace mr::services {

class RewardedInterPanelPort;
class VornBannersPort;
class VornInterestitialsPort;
class VornOpenAdsPort;
class VornReviewPort;
class VornRewardedInterestitialPort;
class VornRewardedVideoPort;

class VornUtility : public Behaviour {
public:
    static void describe(TypeBuilder<VornUtility>& t);

    // The layer's version text, printed by initVornUtility.
    static constexpr const char* kSdkVersion = "v5.7_Single_Id";
    // Stored preferences of the layer.
    static constexpr const char* kRemoveAdsKey = "RemoveAds";
    static constexpr const char* kFirstLaunchDateKey = "FirstLaunchDate";
    static constexpr const char* kUserHasReviewedKey = "userhasreviewed";

    VornUtility();

    // ---- Single instance ----
    // The stored instance; when none is stored (or it has been destroyed), the first VornUtility
    // among `engine`'s loaded objects, which is then stored and marked to survive scene loads.
    // May be null: every caller then skips its call.
    static VornUtility* Instance(Engine& engine);
    // The stored instance only (null when none is stored or it has been destroyed).
    static VornUtility* Instance();

    // ---- Scene values ----
    std::string SplashSceneName;
    std::string MainMenuSceneName;
    bool GetValuesFromFirebase = true;  // cleared when the remote client lacks its dependencies
    std::atomic<bool> EnableLogs{true};  // remote "SDKEnableLogs"
    bool EnableTestMode = false;         // remote "SDKTestMode"; read when the ads SDK starts
    bool DoubleBannerAds = false;        // remote "SDKDoubleBannerAds"
    bool EnableOpenAds = true;           // remote "SDKEnableOpenAds"
    bool EnableBannerOnInit = false;
    bool EnableRewardedInterestitial = false;
    // Ad-unit identifiers; replaced by the ad network's public test ids at SDK start in test mode.
    std::string OpenAdID;
    std::string SimpleBannerId;
    std::string BigBanner_Id;
    std::string Interestitial_Id;
    std::string RewardedVideo_Id;
    std::string RewardedInterestitial_Id;
    WeakRef<GameObject> OpenAdBG;      // backdrop while an app-open ad is up
    WeakRef<GameObject> RateUsDialog;  // root of the in-game rating dialog

    // ---- State the code and the placements maintain ----
    std::atomic<bool> _areAdsRemoved{false};
    std::atomic<bool> AdShowingAtTheMoment{false};  // a full-screen ad is on screen
    std::atomic<bool> EnableQualityControl{false};  // remote "SDKEnableQualityControl"
    std::string currentActiveSceneName;
    // Reference point of the interstitial time gate.
    std::atomic<UtcTime> lastAdShownTime{UtcTime{}};
    std::int32_t adTimerInter = 30;                // remote "SDK_adTimerInter", seconds
    std::atomic<bool> enableFirebaseLogs{true};    // remote "SDKEnableFirebaseLogs"
    std::atomic<bool> AdsSDKInitialized{false};
    std::int32_t UserReviewLevelNo = 0;            // remote "UserReviewLevelNo"
    WeakRef<RewardedInterPanelPort> RewardPanel;   // countdown panel before a rewarded interstitial
    std::atomic<bool> isDay0{false};

    // ---- Operations (main thread) ----
    void initVornUtility(AdSize DefaultBannerSize, AdPosition DefaultBannerPosition, bool isDefaultBannerAdaptive);
    void ShowBanner(AdSize adSize, AdPosition bannerPosition, bool overRideFirebaseSize);
    void showBigBanner(AdPosition bigBannerPosition);
    void hideBanner();
    void hideBigBanner();
    // True when an interstitial was shown. The time gate is applied by the interstitial manager.
    bool ShowInterestitial(std::function<void()> interAdClosed);
    void showRewardedVideoAds(std::function<void()> rewardedAdCompleted, std::function<void()> rewardedFailedCallback);
    void showRewardedIntertitial(std::function<void()> rewardedInterestitalCompleted,
                                 std::function<void()> rewardedInterestitalNotCompleted,
                                 std::function<void()> rewardedInterFailedCallback);
    bool isRewardedVideoAvailable();
    bool isRewardedInterestitialAvailble();
    void logSimpleEvent(const std::string& eventName);
    void logParameterizedEvent(const std::string& eventName, const std::string& parameterName,
                               const std::string& parameterValue);
    std::int64_t getRemoteLong(const std::string& key, std::int64_t DefaultValue);
    bool getRemoteValuebool(const std::string& key, bool DefaultValue);
    double getValueDouble(const std::string& key, double DefaultValue);
    std::string getValueString(const std::string& key, const std::string& DefaultValue);
    bool isSDKInitialized() const { return AdsSDKInitialized.load(); }
    bool getTestMode() const { return EnableTestMode; }
    bool canShowDoubleBanners() const { return DoubleBannerAds; }
    // Stored "RemoveAds" is exactly 1; reads the store on every call.
    bool areAdsRemoved();
    // Applied on the next frame.
    void removeAds() { pleaseRemoveAds.store(true); }
    void setCustomRemoteValues(CustomRemoteValuesFunction function) { customRemoteValuesFuntion = std::move(function); }
    void setSDKInitCallback(std::function<void()> callback) { SDKInitSuccessCallback = std::move(callback); }
    void setUserReviewValue(std::int32_t value);
    std::int32_t getUserReviewValue();
    // The store review flow is launched on the next frame.
    void openReviewDialogByGoogle() { flg_openGoogleReviewDialog.store(true); }
    void ShowRateUsDialog(std::int32_t currentGameLevel);
    void ShowRewardedInterStitialHandler(std::function<void()> Reward, const std::string& msg, bool NoThanksAd);
    // The interstitial time gate: open when strictly more than adTimerInter seconds have passed
    // since lastAdShownTime. Logs the elapsed time.
    bool canShowInterBecauseOfTimeCheck();
    // The layer's log: "Vorn: " + msg while EnableLogs, else one "Vorn: All Logs are Disabled".
    // Any thread.
    void log(std::string_view msg);
    void logText(const std::string& msg) { log(msg); }

    // ---- Handlers the engine and the consent SDK call ----
    void OnSceneLoaded(const Scene& scene);
    // The same handlers for tools (the driver's `call`): an empty text is no error, any other
    // is the error's message; the scene and form arguments are not given.
    void onSceneLoadedByName(const std::string& sceneName);
    void onConsentInfoUpdatedWith(const std::string& errorMessage);
    void onLoadConsentFormWith(const std::string& errorMessage);
    void onShowFormWith(const std::string& errorMessage);
    void OnConsentInfoUpdated(std::optional<sdk::FormError> error);
    void OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error);
    void OnShowForm(std::optional<sdk::FormError> error);

    // ---- Lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;

    // Now, in UTC, to the microsecond (the engine's clock, simulated in tests and the driver).
    UtcTime utcNow() const;
    // Moves the time gate's reference point to now (what the placements do when an ad opens or
    // closes).
    void setLastAdShownTimeToNow() { lastAdShownTime.store(utcNow()); }
    // The managers, found among the loaded objects; null when not in the scene.
    VornBannersPort* banners() const;
    VornInterestitialsPort* interestitials() const;
    VornRewardedVideoPort* rewardedVideo() const;
    VornRewardedInterestitialPort* rewardedInterestitial() const;
    VornOpenAdsPort* openAds() const;
    VornReviewPort* reviewManager() const;

private:
    friend class VornFirebase;

    void dayZeroCheck();
    void startConsentFlow();
    void startAdsSdk();
    void onAdsSdkInitialized();

    std::string sdkVersion = kSdkVersion;
    static inline WeakRef<VornUtility> _Instance;
    std::atomic<bool> logOnce{true};
    CustomRemoteValuesFunction customRemoteValuesFuntion;
    std::function<void()> SDKInitSuccessCallback;
    std::atomic<bool> StartFirebaseInitialization{false};
    std::shared_ptr<sdk::ConsentForm> _consentForm;
    std::atomic<bool> pleaseRemoveAds{false};
    std::atomic<bool> flg_openGoogleReviewDialog{false};

    std::uint64_t sceneLoadedSubscription_ = 0;
};

}  // namespace mr::services
