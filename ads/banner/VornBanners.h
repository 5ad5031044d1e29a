#pragma once
// The two banner placements: the simple banner (a strip at a screen edge, of the caller's size or
// adaptive to the screen width) and the big banner (a medium rectangle). Each show request builds
// a fresh banner view at the requested position and loads an ad into it, destroying the view of
// the previous request; each hide destroys the view. A hide that crosses an outstanding load is
// applied again when a load completes, and a simple banner asked for before the ads SDK has
// started is remembered for the facade to show once the SDK is ready.
//
// Threads: the views' events run on the frame loop (callbackOnMainThread), since their handlers destroy
// views.
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "sdk/ads/Ads.h"
#include "services/ports/VornBannersPort.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace mr::ads {

class VornBanners : public services::VornBannersPort {
public:
    static void describe(TypeBuilder<VornBanners>& t);

    // The medium rectangle of the big banner.
    static sdk::AdSize bigBannerSize() { return sdk::AdSize::MediumRectangle(); }

    // The cached instance; when none is cached (or it has been destroyed), the first one among
    // `engine`'s loaded objects, whose object is then marked to survive scene loads. May be null.
    static VornBanners* Instance(Engine& engine);

    std::shared_ptr<sdk::BannerView> SimplebannerView;
    std::shared_ptr<sdk::BannerView> BigBannerView;
    // A hide is pending: set by the hide, cleared by the next show of that banner or when a loaded
    // event applies the hide again.
    bool bannerHideCallSent = false;
    bool bigBannerHideCallSent = false;
    sdk::AdRequest SimpleBannerRequest;
    sdk::AdRequest BigBannerRequest;
    services::AdPosition CurrentBigBannerPosition = sdk::AdPosition::BottomLeft;
    bool bannerBeingShown = false;
    bool BigbannerBeingShown = false;

    void ShowBanner(services::AdSize adSize, services::AdPosition bannerPosition, bool overRideFirebaseSize) override;
    void hideBanner() override;
    void showBigBanner(services::AdPosition bigBannerPosition) override;
    void hideBigBanner() override;
    void log(const std::string& msg);

    void Awake() override;

    // Events of the simple banner's view.
    void SimpleHandleOnAdLoaded();
    void SimpleHandleOnAdFailedToLoad(const sdk::AdError& error);
    void SimpleHandleOnAdOpened();
    void SimpleHandleOnAdClosed();
    void onBannerAdPaid(const sdk::AdValue& value);
    // Events of the big banner's view.
    void BigHandleOnAdLoaded();
    void BigHandleOnAdFailedToLoad(const sdk::AdError& error);
    void BigHandleOnAdOpened();
    void BigHandleOnAdClosed();
    void onBigBannerAdPaid(const sdk::AdValue& value);

private:
    using ListenerIds = std::array<std::uint64_t, 5>;

    void attachSimpleHandlers(sdk::BannerView& view);
    void attachBigHandlers(sdk::BannerView& view);
    // Takes the five handlers off `view`, then destroys it.
    static void retire(sdk::BannerView& view, const ListenerIds& ids);
    // The events as tools raise them (a message; a currency code and a value).
    void simpleFailedWithMessage(const std::string& message);
    void bigFailedWithMessage(const std::string& message);
    void simplePaidWithValue(const std::string& currency, std::int64_t value);
    void bigPaidWithValue(const std::string& currency, std::int64_t value);

    ListenerIds simpleListeners_{};
    ListenerIds bigListeners_{};

    static inline WeakRef<VornBanners> _Instance;
};

}  // namespace mr::ads
