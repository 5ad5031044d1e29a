#pragma once
// The app-open placement: at start-up, while the app is still on its first scene, one app-open ad
// is loaded and shown and the app moves on to the main menu (a timer caps the wait); later, each
// return to the foreground may show one again if the switches and the pacing allow it. While a
// show is being prepared the facade's cover object (OpenAdBG) is up.
//
// All work is driven by request flags that the SDK callbacks, the facade's focus handler and the
// remote configuration raise; the per-frame step acts on them in a fixed order, so scene loads,
// the cover, timed routines and show calls all run on the frame loop. The flags are atomic; the
// SDK callbacks themselves run on the frame loop too (callbackOnMainThread).
#include "engine/core/Routine.h"
#include "engine/core/UtcTime.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "sdk/ads/Ads.h"
#include "services/ports/VornOpenAdsPort.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace mr::ads {

class VornOpenAds : public services::VornOpenAdsPort {
public:
    static void describe(TypeBuilder<VornOpenAds>& t);

    // How long a loaded ad may be shown, and the least time since the last full-screen ad before
    // a return to the foreground shows one (fixed, not the interstitials' timer).
    static constexpr double kAvailableHours = 4.0;
    static constexpr double kForegroundPacingSeconds = 30.0;
    // Real time between putting up the cover and showing the ad.
    static constexpr float kShowDelaySeconds = 0.2f;

    // The cached instance; when none is cached (or it has been destroyed), the first one among
    // `engine`'s loaded objects. May be null. It lives on the facade's object, which survives
    // scene loads; it does not mark its own.
    static VornOpenAds* Instance(Engine& engine);

    std::shared_ptr<sdk::AppOpenAd> Openad;
    std::atomic<bool> isShowingOpenAd{false};
    std::atomic<bool> OpenAdDismissed{false};  // request: hide the cover
    std::int32_t CurrentOpenAdID = 1;
    std::string _OpenAdID;
    // Moment of the latest successful load.
    std::atomic<UtcTime> loadTime{UtcTime{}};
    bool openAdIsShownOnceOnStart = false;
    RoutineHandle AdWaitRoutine;
    bool showOpenAds3rdPartyDependancy = true;
    std::atomic<bool> flg_LoadOpenAd{false};
    std::atomic<bool> flg_showOpenAd{false};
    std::atomic<bool> flg_stopSceneWaitRoutines{false};  // request: end the wait, open the main menu

    // True when an ad is held that was loaded less than four hours ago. Logs what it found.
    bool IsOpenAdAvailable();
    // True when more than 30 s have passed since the facade's lastAdShownTime. Logs the time.
    bool shouldShowOpenAdOnAppStateChanged();

    void checkForOpenAdsOnStateChanged(bool focus) override;
    void LoadOpenAds();
    void showOpenAds();
    void showOpenAdInternal();
    void InternalOpeanAdOnStartup();
    void startSceneWaitRoutine();
    void stopSceneWaitRoutines();
    Routine MaxWaitToSwitchScenes();
    Routine showOpenAdInternalRoutine(float delay);
    void log(const std::string& msg);

    void Awake() override;
    void Start() override;
    // The per-frame step: cover, start-up signal, load, show, main menu, in this order.
    void Update() override;

    // The load's completion and the five events of a shown ad (the SDK's callbacks).
    void HandleAdLoadCompleted(std::shared_ptr<sdk::AppOpenAd> ad, std::optional<sdk::AdError> error);
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const sdk::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const sdk::AdValue& value);

private:
    bool onFirstScene();
    void setCover(bool up);
    // Opens the main menu by name, while the app is still on its first scene.
    void openMainMenu();
    void attachHandlers(sdk::AppOpenAd& ad);
    // The routine and the error and paid events as tools start and raise them.
    void startShowOpenAdInternalRoutine(float delay);
    void failedToPresentWithMessage(const std::string& message);
    void paidWithValue(const std::string& currency, std::int64_t value);

    // The ad the handlers are attached to, and their ids (closed, failed, opened, impression, paid).
    std::weak_ptr<sdk::AppOpenAd> handlersOn_;
    std::array<std::uint64_t, 5> listeners_{};
    bool startupOver_ = false;  // the start-up has led to the main menu

    static inline WeakRef<VornOpenAds> _Instance;
};

}  // namespace mr::ads
