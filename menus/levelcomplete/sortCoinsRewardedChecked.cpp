/*
 * Turns the zone under the pointer into a stake and pays that stake out after a rewarded video.
 * Trigger callbacks keep rewriting the stake until showRewarded() sets isRewardePressed, which
 * freezes it while the video plays. The video's callback then leads to OnRewardedComplete2x(),
 * which stores the raised balance, refreshes the coin displays and raises the event. Enabling the
 * panel clears the freeze and shows the video button again.
 */
#include "menus/levelcomplete/sortCoinsRewardedChecked.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/prefs/Preferences.h"
#include "game/constant.h"
#include "menus/shop/showcoins.h"
#include "services/VornUtility.h"

#include <cstdint>
#include <limits>
#include <string>

namespace mr::menus {

using game::constant;

namespace {

// The zone tags in the order they are tested, with their multipliers.
struct Zone {
    const char* tag;
    std::int32_t multiplier;
};
constexpr Zone kZones[] = {{"X2", 2}, {"X3", 3}, {"X5", 5}, {"X4", 4}};

}  // namespace

void sortCoinsRewardedChecked::describe(TypeBuilder<sortCoinsRewardedChecked>& t) {
    using S = sortCoinsRewardedChecked;
    t.field("x", &S::x)
        .field("cointxt", &S::cointxt)
        .field("stopMoving", &S::stopMoving)
        .field("isRewardePressed", &S::isRewardePressed)
        .field("rewardedBtn", &S::rewardedBtn)
        .event("onRewardedGiven", &S::onRewardedGiven)
        .field("total", &S::total)
        .field("onceNextCall", &S::onceNextCall)
        .handler("showRewarded", &S::showRewarded)
        .handler("nextbtnpressed", &S::nextbtnpressed)
        .handler("EnableDisableRewardedbtn", &S::EnableDisableRewardedbtn)
        .handler("setcoinmuliple", &S::setcoinmuliple)
        .handler("OnRewardedComplete2x", &S::OnRewardedComplete2x);
}

void sortCoinsRewardedChecked::OnEnable() {
    isRewardePressed = false;
    EnableDisableRewardedbtn(true);
}

// Runs repeatedly while the pointer touches a zone. Once the video has been asked for it returns
// before the tags are looked at, so the stake stays as it was at the press. A collider with an
// unlisted tag leaves the last stake in place.
void sortCoinsRewardedChecked::OnTriggerStay2D(Collider2D& other) {
    if (isRewardePressed) {
        stopPointer();
        return;
    }
    const std::string& tag = other.gameObject().tag();
    for (const Zone& zone : kZones) {
        if (tag != zone.tag) continue;
        if (Text* label = x.get()) label->setText(zone.tag);
        setcoinmuliple(zone.multiplier);
        return;
    }
}

// With a base count of 20, zone X5 makes the stake 5 * 20 = 100.
void sortCoinsRewardedChecked::setcoinmuliple(std::int32_t muliple) {
    total = muliple * constant::gameplaycoinConter;
    if (Text* text = cointxt.get()) text->setText(std::to_string(total));
}

void sortCoinsRewardedChecked::EnableDisableRewardedbtn(bool state) {
    if (GameObject* button = rewardedBtn.get()) button->SetActive(state);
}

void sortCoinsRewardedChecked::stopPointer() {
    if (Animator* animator = stopMoving.get()) {
        animator->setEnabled(false);
        animator->StopPlayback();
    }
}

void sortCoinsRewardedChecked::showRewarded() {
    services::VornUtility* facade = services::VornUtility::Instance(engine());
    // Without a video the press changes nothing: the pointer keeps sweeping and the stake stays
    // live, so the button can be pressed again.
    if (!facade || !facade->isRewardedVideoAvailable()) return;
    stopPointer();
    // Set before the request goes out, so no later trigger callback can change the stake the
    // reward will pay.
    isRewardePressed = true;
    WeakRef<sortCoinsRewardedChecked> self(this);
    facade->showRewardedVideoAds(
        [self] {
            // The panel may be gone by the time the video closes.
            if (sortCoinsRewardedChecked* s = self.get()) s->OnRewardedComplete2x();
        },
        nullptr);
}

void sortCoinsRewardedChecked::OnRewardedComplete2x() {
    onceNextCall = false;
    EnableDisableRewardedbtn(false);
    stopPointer();
    Preferences& prefs = engine().prefs();
    // Held in 64 bits so that the sum below can exceed the 32-bit range and be noticed instead of
    // overflowing. A balance of 2147483600 plus a stake of 100 gives 2147483700, which is held at
    // 2147483647.
    const std::int64_t balance = prefs.GetInt(constant::coins, 0);
    // The new balance is one write: a crash before it loses this reward only, never the balance.
    std::int64_t raised = balance + total;
    if (raised > std::numeric_limits<std::int32_t>::max()) {
        log().error("Coins: a balance of " + std::to_string(balance) + " plus " + std::to_string(total) +
                    " would overflow; held at " + std::to_string(std::numeric_limits<std::int32_t>::max()));
        raised = std::numeric_limits<std::int32_t>::max();
    }
    if (raised < balance) raised = balance;  // a negative stake never lowers the balance
    // From here total holds the balance and no longer the stake: a balance of 250 and a stake of
    // 60 leave 310 in it.
    total = static_cast<std::int32_t>(raised);
    prefs.SetInt(constant::coins, total);
    prefs.Save();
    if (Text* text = cointxt.get()) text->setText(std::to_string(prefs.GetInt(constant::coins, 0)));
    // Done after the write, so a display that reads the stored balance finds the new one. The
    // event comes last, when the labels have been updated too.
    for (showcoins* display : engine().FindObjectsOfType<showcoins>()) {
        if (display) display->SetCoins();
    }
    onRewardedGiven.invoke();
}

void sortCoinsRewardedChecked::nextbtnpressed() {
    if (!onceNextCall) onceNextCall = true;
}

}  // namespace mr::menus
