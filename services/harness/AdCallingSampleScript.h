#pragma once
// The ads test harness: one handler per button of the sample scenes, together driving every
// operation of the services facade by hand, and the callbacks it hands the facade, which report
// each ad's outcome in the layer's log. Without a facade instance the facade calls are skipped.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Text.h"

#include "services/SdkTypes.h"

namespace mr::services {

class AdCallingSampleScript : public Behaviour {
public:
    static void describe(TypeBuilder<AdCallingSampleScript>& t);

    static constexpr const char* kMainSampleScene = "SampleSceneForAds";
    static constexpr const char* kIconAdsScene = "IconAdsSampleScene";
    // The level the rating button asks the trigger about.
    static constexpr int kRateUsLevel = 10;

    // The scene's log view; the harness itself never writes to it.
    WeakRef<Text> logText;

    // Button handlers.
    void initAds();
    void showBanner();
    void showAdaptive();
    void hideBanner();
    void showBigBanner();
    void hideBigBanner();
    void showInter();
    void showRewardedAd();
    void showRewardedInterestitial();
    void showRateUS();
    void changeScene();
    void backtoMainScene();
    void showIconAdScene();

    // Callbacks handed to the facade.
    void interAdClosed();
    void RewardedVideoSuccessCallback();
    void RewardedVideoFailedCallback();
    void rewardedInterCompleted();
    void rewardedInterNotCompleted();
    void rewardedInterFailed();

    // A sample of what a game hands to the facade's setCustomRemoteValues: adds its own remote
    // keys to the defaults. The harness does not register it itself.
    void customRemote(RemoteDefaults& defaults);
};

}  // namespace mr::services
