/*
 * Enabling the panel starts a countdown coroutine whose handle is kept in timer_. The count either
 * runs out and passes Reward to the facade's rewarded interstitial, or Nothanks stops it first.
 * Both ways out put i back, because the next enabling counts on from whatever i holds.
 */
#include "ads/rewarded/RewardedInterPanel.h"

#include "ads/support/PlacementSupport.h"
#include "ads/support/ReadOnlyField.h"
#include "engine/reflect/TypeRegistry.h"

#include <string>

namespace mr::ads {

void RewardedInterPanel::describe(TypeBuilder<RewardedInterPanel>& t) {
    using P = RewardedInterPanel;
    t.field("msg", &P::msg)
        .field("RewardMsg", &P::RewardMsg)
        .field("i", &P::i)
        .field(readOnlyField<P>("Reward", FieldKind::Bool, [](const P& p) { return nlohmann::json(static_cast<bool>(p.Reward)); }))
        .field("NothankAd", &P::NothankAd)
        .handler("Nothanks", &P::Nothanks);
}

void RewardedInterPanel::OnEnable() { timer_ = StartCoroutine(StartTimer()); }

Routine RewardedInterPanel::StartTimer() {
    // From 5 the label reads 5, 4, 3, 2, 1 for one second each, so the ad is asked for after about
    // five seconds; without a label the count still runs.
    while (i > 0) {
        if (Text* text = msg.get()) text->setText(std::to_string(i));
        co_await WaitForSecondsRealtime{1.0f};
        i -= 1;
    }
    timer_ = {};
    if (services::VornUtility* f = facade(engine())) f->showRewardedIntertitial(Reward, nullptr, nullptr);
    close();
}

void RewardedInterPanel::Nothanks() {
    // Stopped before anything else, so that a declined offer cannot count on and ask for the
    // rewarded ad.
    if (timer_) StopCoroutine(timer_);
    timer_ = {};
    i = kCountFrom;
    services::VornUtility* f = facade(engine());
    if (NothankAd && f) f->ShowInterestitial(nullptr);
    gameObject().SetActive(false);
    if (f) f->showBigBanner(sdk::AdPosition::BottomLeft);
}

void RewardedInterPanel::close() {
    i = kCountFrom;
    gameObject().SetActive(false);
    if (services::VornUtility* f = facade(engine())) f->showBigBanner(sdk::AdPosition::BottomLeft);
}

}  // namespace mr::ads
