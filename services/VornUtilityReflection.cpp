// The facade's reflection table: every field (private and hidden ones too, so a test can set up a
// situation) and every operation reachable by name.
#include "services/UtcText.h"
#include "services/VornUtility.h"
#include "services/ports/RewardedInterPanelPort.h"

#include <memory>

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

// A UTC moment as ISO 8601 text with milliseconds (finer digits when present).
FieldInfo utcMicrosField(std::string name, std::atomic<std::int64_t> VornUtility::*member) {
    auto codec = std::make_shared<ValueCodec>();
    codec->kind = FieldKind::String;
    codec->expected = "a UTC time such as \"2025-01-01T00:00:30.001Z\"";
    codec->read = [member](const void* owner) {
        const auto& u = *static_cast<const VornUtility*>(static_cast<const Component*>(owner));
        return nlohmann::json(formatUtcMicros((u.*member).load()));
    };
    codec->write = [member, expected = codec->expected](void* owner, const nlohmann::json& in, const RefResolver&,
                                                        FieldError& error) {
        const std::optional<std::int64_t> micros =
            in.is_string() ? parseUtcMicros(in.get<std::string>()) : std::optional<std::int64_t>();
        if (!micros) {
            error = {"", expected + ", got " + describeJson(in)};
            return false;
        }
        auto& u = *static_cast<VornUtility*>(static_cast<Component*>(owner));
        (u.*member).store(*micros);
        return true;
    };
    FieldInfo f;
    f.name = std::move(name);
    f.kind = codec->kind;
    f.codec = std::move(codec);
    f.locate = [](void* owner) { return owner; };
    return f;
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
        .field(utcMicrosField("lastAdShownTime", &U::lastAdShownTime))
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

    // Operations without arguments or with one.
    t.handler("hideBanner", &U::hideBanner)
        .handler("hideBigBanner", &U::hideBigBanner)
        .handler("showBigBanner", &U::showBigBanner)
        .handler("removeAds", &U::removeAds)
        .handler("openReviewDialogByGoogle", &U::openReviewDialogByGoogle)
        .handler("ShowRateUsDialog", &U::ShowRateUsDialog)
        .handler("setUserReviewValue", &U::setUserReviewValue)
        .handler("logSimpleEvent", &U::logSimpleEvent);
}

}  // namespace mr::services
