// The facade's reflection table: every field (private and hidden ones too, so a test can set up a
// situation) and every operation reachable by name.
#include "services/VornUtility.h"

#include "engine/reflect/TypeRegistry.h"
#include "services/ports/RewardedInterPanelPort.h"

namespace mr::services {

// Fills three separate tables: fields, operations and handlers. Being a static member, it can take
// pointers to private members. The text names are independent of the C++ ones, so renaming a
// member leaves its public name alone, while changing a string breaks whoever looks it up. Some
// names lead elsewhere on purpose: "log" calls logText, and "OnSceneLoaded" and the three consent
// names call the variants that take a plain string.
void VornUtility::describe(TypeBuilder<VornUtility>& t) {
    using U = VornUtility;
    // Plain and atomic members are bound in the same way. Setting a request flag by name acts like
    // the real request: with pleaseRemoveAds true, the next Update stores the preference, hides
    // the banners and raises _areAdsRemoved. Setting _areAdsRemoved directly changes that flag
    // alone and leaves the stored preference as it was. The stored callbacks, the consent form and
    // the scene subscription number have no entry.
    t.field("sdkVersion", &U::sdkVersion)
        .field("SplashSceneName", &U::SplashSceneName)
        .field("MainMenuSceneName", &U::MainMenuSceneName)
        .field("GetValuesFromFirebase", &U::GetValuesFromFirebase)
        .field("EnableLogs", &U::EnableLogs)
        .field("EnableTestMode", &U::EnableTestMode)
        .field("DoubleBannerAds", &U::DoubleBannerAds)
        .field("EnableOpenAds", &U::EnableOpenAds)
        .field("EnableBannerOnInit", &U::EnableBannerOnInit)
        .field("EnableRewardedInterestitial", &U::EnableRewardedInterestitial)
        .field("OpenAdID", &U::OpenAdID)
        .field("SimpleBannerId", &U::SimpleBannerId)
        .field("BigBanner_Id", &U::BigBanner_Id)
        .field("Interestitial_Id", &U::Interestitial_Id)
        .field("RewardedVideo_Id", &U::RewardedVideo_Id)
        .field("RewardedInterestitial_Id", &U::RewardedInterestitial_Id)
        .field("OpenAdBG", &U::OpenAdBG)
        .field("RateUsDialog", &U::RateUsDialog)
        .field("_areAdsRemoved", &U::_areAdsRemoved)
        .field("AdShowingAtTheMoment", &U::AdShowingAtTheMoment)
        .field("EnableQualityControl", &U::EnableQualityControl)
        .field("currentActiveSceneName", &U::currentActiveSceneName)
        .field("lastAdShownTime", &U::lastAdShownTime)
        .field("adTimerInter", &U::adTimerInter)
        .field("enableFirebaseLogs", &U::enableFirebaseLogs)
        .field("AdsSDKInitialized", &U::AdsSDKInitialized)
        .field("UserReviewLevelNo", &U::UserReviewLevelNo)
        .field("logOnce", &U::logOnce)
        .field("RewardPanel", &U::RewardPanel)
        .field("StartFirebaseInitialization", &U::StartFirebaseInitialization)
        .field("isDay0", &U::isDay0)
        .field("pleaseRemoveAds", &U::pleaseRemoveAds)
        .field("flg_openGoogleReviewDialog", &U::flg_openGoogleReviewDialog);

    // Operations, with their arguments and results (the driver's `call`); the ones that take
    // nothing or one plain value are handlers too, so scene bindings reach them.
    t.operation("initVornUtility", &U::initVornUtility)
        .operation("ShowBanner", &U::ShowBanner)
        .operation("showBigBanner", &U::showBigBanner)
        .operation("hideBanner", &U::hideBanner)
        .operation("hideBigBanner", &U::hideBigBanner)
        .operation("ShowInterestitial", &U::ShowInterestitial)
        .operation("showRewardedVideoAds", &U::showRewardedVideoAds)
        .operation("showRewardedIntertitial", &U::showRewardedIntertitial)
        .operation("isRewardedVideoAvailable", &U::isRewardedVideoAvailable)
        .operation("isRewardedInterestitialAvailble", &U::isRewardedInterestitialAvailble)
        .operation("logSimpleEvent", &U::logSimpleEvent)
        .operation("logParameterizedEvent", &U::logParameterizedEvent)
        .operation("getRemoteLong", &U::getRemoteLong)
        .operation("getRemoteValuebool", &U::getRemoteValuebool)
        .operation("getValueDouble", &U::getValueDouble)
        .operation("getValueString", &U::getValueString)
        .operation("isSDKInitialized", &U::isSDKInitialized)
        .operation("getTestMode", &U::getTestMode)
        .operation("canShowDoubleBanners", &U::canShowDoubleBanners)
        .operation("areAdsRemoved", &U::areAdsRemoved)
        .operation("removeAds", &U::removeAds)
        .operation("setSDKInitCallback", &U::setSDKInitCallback)
        .operation("setUserReviewValue", &U::setUserReviewValue)
        .operation("getUserReviewValue", &U::getUserReviewValue)
        .operation("openReviewDialogByGoogle", &U::openReviewDialogByGoogle)
        .operation("ShowRateUsDialog", &U::ShowRateUsDialog)
        .operation("ShowRewardedInterStitialHandler", &U::ShowRewardedInterStitialHandler)
        .operation("canShowInterBecauseOfTimeCheck", &U::canShowInterBecauseOfTimeCheck)
        .operation("log", &U::logText)
        .operation("OnSceneLoaded", &U::onSceneLoadedByName)
        .operation("OnConsentInfoUpdated", &U::onConsentInfoUpdatedWith)
        .operation("OnLoadConsentForm", &U::onLoadConsentFormWith)
        .operation("OnShowForm", &U::onShowFormWith)
        .operation("OnApplicationFocus", &U::OnApplicationFocus);
    // An operation is not a handler by itself, so one that scene bindings should reach needs a
    // second entry here under the same name. These seven all return nothing: four take no
    // argument, and the other three take one number or one text. Queries such as isSDKInitialized
    // stay in the operation table, where results are available. removeAds and
    // openReviewDialogByGoogle only raise a flag, so a binding that fires them sees the effect
    // when Update next runs.
    t.handler("hideBanner", &U::hideBanner)
        .handler("hideBigBanner", &U::hideBigBanner)
        .handler("removeAds", &U::removeAds)
        .handler("openReviewDialogByGoogle", &U::openReviewDialogByGoogle)
        .handler("ShowRateUsDialog", &U::ShowRateUsDialog)
        .handler("setUserReviewValue", &U::setUserReviewValue)
        .handler("logSimpleEvent", &U::logSimpleEvent);
}

}  // namespace mr::services
