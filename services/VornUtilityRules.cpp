// The facade's rules across placements and its forwarding operations.
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "services/RemoteValueText.h"
#include "services/VornFirebase.h"
#include "services/VornUtility.h"
#include "services/ports/RewardedInterPanelPort.h"
#include "services/ports/VornBannersPort.h"
#include "services/ports/VornInterestitialsPort.h"
#include "services/ports/VornReviewPort.h"
#include "services/ports/VornRewardedInterestitialPort.h"
#include "services/ports/VornRewardedVideoPort.h"

namespace mr::services {

// Tells whether enough time has passed since the last ad. The comparison is strict: with
// adTimerInter at 30, an elapsed time of 30.0 still answers false and 30.5 answers true.
bool VornUtility::canShowInterBecauseOfTimeCheck() {
    // The elapsed time is computed once, so the logged figure is the one that decides the result
    // even if lastAdShownTime is stored again meanwhile. A last-shown time later than the current
    // clock gives a negative value, which fails the test for a timer of zero or more.
    const double elapsed = utcNow().secondsSince(lastAdShownTime.load());
    log("LastAdShow Time: " + shortestDecimal(elapsed) + "/" + std::to_string(adTimerInter));
    return elapsed > static_cast<double>(adTimerInter);
}

// Reads the preference on each call instead of the _areAdsRemoved flag. Only the exact value 1
// means removed; a missing key falls back to 0 and so answers false.
bool VornUtility::areAdsRemoved() { return engine().prefs().GetInt(kRemoveAdsKey, 0) == 1; }

// Any value other than 0 makes ShowRateUsDialog refuse from then on, and writing 0 lets it pass
// that check again.
void VornUtility::setUserReviewValue(std::int32_t value) { engine().prefs().SetInt(kUserHasReviewedKey, value); }

// A player with no stored value gets 0, which ShowRateUsDialog treats as not yet reviewed.
std::int32_t VornUtility::getUserReviewValue() { return engine().prefs().GetInt(kUserHasReviewedKey, 0); }

// The checks run in a fixed order and the first that fails ends the call, so the log names one
// reason only. Showing the dialog does not itself record a review, so a later call at the same
// level passes again until setUserReviewValue stores a nonzero value.
void VornUtility::ShowRateUsDialog(std::int32_t currentGameLevel) {
    VornReviewPort* review = reviewManager();
    if (!review || !review->EnableInAppReview) {
        log("Review System is Disabled.");
        return;
    }
    log("Review System is Enabled. Starting Review Logic.");
    if (getUserReviewValue() != 0) {
        log("Cannot Show Review, Already done by User.");
        return;
    }
    // The level must be equal, not merely reached: with UserReviewLevelNo at 5, levels 4 and 6 are
    // both turned away.
    if (currentGameLevel != UserReviewLevelNo) {
        log("Level Not Matched.Rating Dialog will not be shown.");
        return;
    }
    log("Level Matched.Trying to Show Rating Dialog");
    if (GameObject* dialog = RateUsDialog.get()) dialog->SetActive(true);
}

// Offers the rewarded interstitial through its panel. If the panel or the ad is absent, Reward is
// dropped without being called, and NoThanksAd decides whether an ordinary interstitial is tried
// in its place.
void VornUtility::ShowRewardedInterStitialHandler(std::function<void()> Reward, const std::string& msg, bool NoThanksAd) {
    RewardedInterPanelPort* panel = RewardPanel.get();
    if (panel && isRewardedInterestitialAvailble()) {
        // The panel is filled before it is activated, so anything that runs on activation already
        // finds this offer's reward, message and choice, not those of the previous one.
        panel->Reward = std::move(Reward);
        if (Text* text = panel->RewardMsg.get()) text->setText(msg);
        panel->NothankAd = NoThanksAd;
        panel->gameObject().SetActive(true);
        return;
    }
    // The null argument becomes an empty callback, so nobody is told when this substitute ad
    // closes, and the reward is not tied to it.
    if (NoThanksAd) ShowInterestitial(nullptr);
}

void VornUtility::ShowBanner(AdSize adSize, AdPosition bannerPosition, bool overRideFirebaseSize) {
    if (VornBannersPort* b = banners()) b->ShowBanner(adSize, bannerPosition, overRideFirebaseSize);
}

void VornUtility::showBigBanner(AdPosition bigBannerPosition) {
    if (VornBannersPort* b = banners()) b->showBigBanner(bigBannerPosition);
}

void VornUtility::hideBanner() {
    if (VornBannersPort* b = banners()) b->hideBanner();
}

void VornUtility::hideBigBanner() {
    if (VornBannersPort* b = banners()) b->hideBigBanner();
}

// Answers false when there is no interstitial port; the && then stops before the callback is
// moved, so it is never called.
bool VornUtility::ShowInterestitial(std::function<void()> interAdClosed) {
    VornInterestitialsPort* inter = interestitials();
    return inter && inter->ShowInterestitial(std::move(interAdClosed));
}

// Without a port neither callback runs, so a caller must not wait for one of them to learn that
// nothing was shown.
void VornUtility::showRewardedVideoAds(std::function<void()> rewardedAdCompleted, std::function<void()> rewardedFailedCallback) {
    if (VornRewardedVideoPort* rv = rewardedVideo()) {
        rv->showRewardedVideoAds(std::move(rewardedAdCompleted), std::move(rewardedFailedCallback));
    }
}

void VornUtility::showRewardedIntertitial(std::function<void()> rewardedInterestitalCompleted,
                                          std::function<void()> rewardedInterestitalNotCompleted,
                                          std::function<void()> rewardedInterFailedCallback) {
    if (VornRewardedInterestitialPort* ri = rewardedInterestitial()) {
        ri->showRewardedIntertitial(std::move(rewardedInterestitalCompleted), std::move(rewardedInterestitalNotCompleted),
                                    std::move(rewardedInterFailedCallback));
    }
}

bool VornUtility::isRewardedVideoAvailable() {
    VornRewardedVideoPort* rv = rewardedVideo();
    return rv && rv->isRewardedVideoAdAvailable();
}

bool VornUtility::isRewardedInterestitialAvailble() {
    VornRewardedInterestitialPort* ri = rewardedInterestitial();
    return ri && ri->isRewardedIntertitialAvailable();
}

// Instance yields a reference here, so unlike the ad ports there is no null case to test in this
// call and the ones below.
void VornUtility::logSimpleEvent(const std::string& eventName) { VornFirebase::Instance(engine()).logSimpleEvent(eventName); }

void VornUtility::logParameterizedEvent(const std::string& eventName, const std::string& parameterName,
                                        const std::string& parameterValue) {
    VornFirebase::Instance(engine()).logParameterizedEvent(eventName, parameterName, parameterValue);
}

std::int64_t VornUtility::getRemoteLong(const std::string& key, std::int64_t DefaultValue) {
    return VornFirebase::Instance(engine()).getRemoteLong(key, DefaultValue);
}

bool VornUtility::getRemoteValuebool(const std::string& key, bool DefaultValue) {
    return VornFirebase::Instance(engine()).getRemoteValuebool(key, DefaultValue);
}

double VornUtility::getValueDouble(const std::string& key, double DefaultValue) {
    return VornFirebase::Instance(engine()).getValueDouble(key, DefaultValue);
}

std::string VornUtility::getValueString(const std::string& key, const std::string& DefaultValue) {
    return VornFirebase::Instance(engine()).getValueString(key, DefaultValue);
}

}  // namespace mr::services
