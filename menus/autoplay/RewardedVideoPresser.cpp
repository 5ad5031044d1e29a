/*
 * Plays the won panel as a small state machine: begin() resets it for a new win, then act() is
 * polled until it returns true, which means next may be pressed. A win that asks for a video goes
 * from Settling to Waiting to Done; the others start at Done. Times are compared on the unscaled
 * clock, and the payout is measured from the stored balance, not from the multiplier.
 */
#include "menus/autoplay/RewardedVideoPresser.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "game/constant.h"
#include "menus/levelcomplete/sortCoinsRewardedChecked.h"
#include "services/VornUtility.h"

namespace mr::menus {

// The wins_ count goes up first, so the first win gives (1 - 1) % every_ = 0 and asks. With every_
// = 3, wins 1, 4 and 7 ask. Testing every_ > 0 first also keeps the modulo from dividing by zero.
void RewardedVideoPresser::begin() {
    ++wins_;
    panel_ = {};
    adUp_ = false;
    adWent_ = -1.0;
    const bool asks = every_ > 0 && (wins_ - 1) % every_ == 0;
    step_ = asks ? Step::Settling : Step::Done;
    since_ = engine_.time().unscaledTime();
}

bool RewardedVideoPresser::act() {
    const double now = engine_.time().unscaledTime();
    switch (step_) {
    case Step::Done: return true;
    case Step::Settling: {
        if (now - since_ < kSettle || adOnScreen()) return false;
        sortCoinsRewardedChecked* m = multiplier();
        if (!m) {
            step_ = Step::Done;  // a panel without the multiplier: nothing to press
            return true;
        }
        // Read before the press, so that a reward paid at any time after it shows up in the
        // difference finish() takes.
        coinsBefore_ = storedCoins();
        if (!press(*m)) {
            step_ = Step::Done;
            return true;
        }
        panel_.pressed = true;
        ++videosAsked_;
        // Frozen by the press when a video was there to show; unchanged otherwise.
        panel_.videoRequested = m->isRewardePressed;
        panel_.stake = m->total;
        step_ = Step::Waiting;
        since_ = now;
        return false;
    }
    case Step::Waiting: {
        if (adOnScreen()) {
            if (!adUp_) {
                adUp_ = true;
                adSince_ = now;
            }
            if (now - adSince_ < kAdLimit) return false;
            engine_.log().warning("Autoplay: the rewarded video stayed up for a minute; pressing next under it");
            finish();
            return true;
        }
        // Falling edge of the ad: its end is noted once. If the press is at 10.0 s and the ad is
        // found gone at 10.9 s, next waits until 11.15 s, not 11.0 s.
        if (adUp_) {
            adUp_ = false;
            adWent_ = now;
        }
        // An ad closed within its first frame is never seen up: the second after the press covers it.
        if (now - since_ < kAfterPress) return false;
        if (adWent_ >= 0.0 && now - adWent_ < kAfterClose) return false;
        finish();
        return true;
    }
    }
    return true;
}

void RewardedVideoPresser::finish() {
    panel_.paid = storedCoins() - coinsBefore_;
    coinsPaid_ += panel_.paid;
    step_ = Step::Done;
}

bool RewardedVideoPresser::adOnScreen() const {
    const services::VornUtility* facade = services::VornUtility::Instance(engine_);
    return facade && facade->AdShowingAtTheMoment.load();
}

std::int64_t RewardedVideoPresser::storedCoins() const { return engine_.prefs().GetInt(game::constant::coins, 0); }

sortCoinsRewardedChecked* RewardedVideoPresser::multiplier() const {
    for (sortCoinsRewardedChecked* m : engine_.FindObjectsOfType<sortCoinsRewardedChecked>()) {
        if (m && m->isActiveAndEnabled()) return m;
    }
    return nullptr;
}

// A button object that is inactive in the hierarchy counts as not pressable; an active one without
// a Button component falls back to the handler.
bool RewardedVideoPresser::press(sortCoinsRewardedChecked& m) {
    GameObject* button = m.rewardedBtn.get();
    // Without a button object the handler is all there is to press.
    if (!button) {
        m.showRewarded();
        return true;
    }
    if (!button->activeInHierarchy()) return false;
    if (Button* b = button->GetComponent<Button>()) return b->click();
    m.showRewarded();
    return true;
}

}  // namespace mr::menus
