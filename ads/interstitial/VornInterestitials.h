#pragma once
// The interstitial placement: keeps at most one interstitial of the ads SDK loaded, shows it when
// the facade asks and every gate allows it, reloads after each close and after each request that
// finds nothing showable, reports the placement's analytics events, and hands the caller's closed
// callback back on the frame loop (the frame after the close, once). The facade forwards
// ShowInterestitial here and starts the first load when the ads SDK has started.
//
// Threads: SDK callbacks run on the frame loop (callbackOnMainThread); the request flag is atomic.
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "sdk/ads/Ads.h"
#include "services/ports/VornInterestitialsPort.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mr::ads {

class VornInterestitials : public services::VornInterestitialsPort {
public:
    static void describe(TypeBuilder<VornInterestitials>& t);

    // The cached instance; when none is cached (or it has been destroyed), the first one among
    // `engine`'s loaded objects. May be null. Its object is not marked to survive scene loads: it
    // lives on the facade's object, which is.
    static VornInterestitials* Instance(Engine& engine);

    // The interstitial held: loaded, or destroyed while its replacement loads (held but not
    // showable), or empty.
    std::shared_ptr<sdk::InterstitialAd> interstitial;
    sdk::AdRequest Interrequest;
    // The caller's closed callback, kept until it has run after a close.
    std::function<void()> InterAdClosedCallBack;
    // Raised by the closed event when a callback is kept; the per-frame step runs it.
    std::atomic<bool> CallInterAdClosedEvent{false};

    void loadInterestitials() override;
    bool ShowInterestitial(std::function<void()> InterestitialAdClosedEvent) override;
    void log(const std::string& msg);

    void Awake() override;
    // The per-frame step: the closed callback.
    void Update() override;

    // The load's completion and the six events of a loaded ad (the SDK's callbacks).
    void InterHandleAdLoadCompleted(std::shared_ptr<sdk::InterstitialAd> ad, std::optional<sdk::AdError> error);
    void InterHandleAdOpening();
    void InterHandleAdClosed();
    void InterHandleAdRecorded();
    void InterHandleAdClicked();
    void InterHandleAdFailedToShowAd(const sdk::AdError& error);
    void InterHandleAdOnAdPaid(const sdk::AdValue& value);

private:
    void attachHandlers(sdk::InterstitialAd& ad);
    // The error and paid events as tools raise them (a message; a currency code and a value).
    void failedToShowWithMessage(const std::string& message);
    void paidWithValue(const std::string& currency, std::int64_t value);

    static inline WeakRef<VornInterestitials> _Instance;
};

}  // namespace mr::ads
