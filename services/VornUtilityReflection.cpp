// The facade's reflection table: every field (private and hidden ones too, so a test can set up a
// situation) and every operation reachable by name.
#include "services/VornUtility.h"

#include "engine/reflect/TypeRegistry.h"
#include "services/ports/RewardedInterPanelPort.h"

namespace mr::services {

namespace {

template <class V>
auto atomicGet(std::atomic<V> VornUtility::*member) {
    return [member](const VornUtility& u) { return (u.*member).load(); };
}

template <class V>
auto atomicSet(std::atomic<V> VornUtility::*member) {
    return [member](VornUtility& u, V v) { (u.*member).store(v); };
}

}  // namespace

void VornUtility::describe(TypeBuilder<VornUtility>& t) {
    using U = VornUtility;
    t.field("sdkVersion", &U::sdkVersion)
        .field("SplashSceneName", &U::SplashSceneName)
        .field("MainMenuSceneName", &U::MainMenuSceneName)
        .field("GetValuesFromFirebase", &U::GetValuesFromFirebase)
        .property("EnableLogs", atomicGet(&U::EnableLogs), atomicSet(&U::EnableLogs))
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
        .property("_areAdsRemoved", atomicGet(&U::_areAdsRemoved), atomicSet(&U::_areAdsRemoved))
        .property("AdShowingAtTheMoment", atomicGet(&U::AdShowingAtTheMoment), atomicSet(&U::AdShowingAtTheMoment))
        .property("EnableQualityControl", atomicGet(&U::EnableQualityControl), atomicSet(&U::EnableQualityControl))
        .field("currentActiveSceneName", &U::currentActiveSceneName)
        .property("lastAdShownTime", atomicGet(&U::lastAdShownTime), atomicSet(&U::lastAdShownTime))
        .field("adTimerInter", &U::adTimerInter)
        .property("enableFirebaseLogs", atomicGet(&U::enableFirebaseLogs), atomicSet(&U::enableFirebaseLogs))
        .property("AdsSDKInitialized", atomicGet(&U::AdsSDKInitialized), atomicSet(&U::AdsSDKInitialized))
        .field("UserReviewLevelNo", &U::UserReviewLevelNo)
        .property("logOnce", atomicGet(&U::logOnce), atomicSet(&U::logOnce))
        .field("RewardPanel", &U::RewardPanel)
        .property("StartFirebaseInitialization", atomicGet(&U::StartFirebaseInitialization),
                  atomicSet(&U::StartFirebaseInitialization))
        .property("isDay0", atomicGet(&U::isDay0), atomicSet(&U::isDay0))
        .property("pleaseRemoveAds", atomicGet(&U::pleaseRemoveAds), atomicSet(&U::pleaseRemoveAds))
        .property("flg_openGoogleReviewDialog", atomicGet(&U::flg_openGoogleReviewDialog),
                  atomicSet(&U::flg_openGoogleReviewDialog));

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
    t.handler("hideBanner", &U::hideBanner)
        .handler("hideBigBanner", &U::hideBigBanner)
        .handler("removeAds", &U::removeAds)
        .handler("openReviewDialogByGoogle", &U::openReviewDialogByGoogle)
        .handler("ShowRateUsDialog", &U::ShowRateUsDialog)
        .handler("setUserReviewValue", &U::setUserReviewValue)
        .handler("logSimpleEvent", &U::logSimpleEvent);
}

}  // namespace mr::services
