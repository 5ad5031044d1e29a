#include "menus/levelcomplete/sortCoinsRewardedChecked.h"

#include "engine/core/Engine.h"
#include "engine/core/Saturating.h"
#include "engine/physics/Collider2D.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "menus/levelcomplete/CoinDisplays.h"
#include "menus/levelcomplete/CoinPayout.h"
#include "services/VornUtility.h"

#include <cstdint>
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

// A video that has not come on screen this long after the press is taken as not shown.
constexpr double kOpenWaitSeconds = 3.0;
// The rewarded-video placement hands the reward over in the first frame after the close; a
// close with no payout one frame later was a close before the reward.
constexpr int kFramesToHearTheReward = 2;
// Coins can become owed while the panel is up (a video of an earlier panel rewarding late); the
// panel looks for them this often rather than searching every object each frame.
constexpr double kOwedLookSeconds = 1.0;

std::string owedLine(std::int32_t coins) {
    // The reason is in the log; the panel's line stays short enough for its width.
    return "Your " + std::to_string(coins) + " coins cannot be stored yet; trying again";
}

// The reward of a video whose panel has gone: it was watched, so the stake fixed at the press
// is owed all the same.
void payWithoutPanel(Engine& engine, std::int32_t stake) {
    if (OwedCoins* owed = OwedCoins::find(engine)) owed->settle();  // older debts first
    const CoinPayout paid = payCoins(engine.prefs(), stake);
    logHeld(engine.log(), paid, stake);
    if (!paid.stored) {
        engine.log().error("Coins: " + std::to_string(stake) + " coins of a video watched after its panel closed could not be stored (" +
                           paid.problem + "); trying again");
        OwedCoins::of(engine).owe(stake);
        return;
    }
    engine.log().info("Coins: " + std::to_string(stake) + " coins of a video watched after its panel closed; balance " +
                      std::to_string(paid.balance));
    refreshCoinDisplays(engine);
}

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
        .field("notice", &S::notice)
        .handler("showRewarded", &S::showRewarded)
        .handler("nextbtnpressed", &S::nextbtnpressed)
        // Its own steps: bound or called from outside, they would pay or show without a video.
        .privateHandler("EnableDisableRewardedbtn", &S::EnableDisableRewardedbtn)
        .privateHandler("setcoinmuliple", &S::setcoinmuliple)
        .privateHandler("OnRewardedComplete2x", &S::OnRewardedComplete2x);
}

void sortCoinsRewardedChecked::OnEnable() {
    isRewardePressed = false;
    EnableDisableRewardedbtn(true);
    // Coins an earlier panel could not store are still owed; this panel says so until they are.
    owedCoins_.reset(OwedCoins::find(engine()));
    lookForOwedAt_ = engine().time().unscaledTime() + kOwedLookSeconds;
    toldOwed_ = 0;
    followOwedCoins();
}

void sortCoinsRewardedChecked::OnDisable() {
    watch_ = VideoWatch::None;
    // What the store refused stays owed by OwedCoins, which outlives this panel.
    payoutOwed_ = false;
}

void sortCoinsRewardedChecked::Update() {
    followOwedCoins();
    watchVideo();
}

void sortCoinsRewardedChecked::followOwedCoins() {
    if (!owedCoins_ && engine().time().unscaledTime() >= lookForOwedAt_) {
        owedCoins_.reset(OwedCoins::find(engine()));
        lookForOwedAt_ = engine().time().unscaledTime() + kOwedLookSeconds;
    }
    const OwedCoins* owed = owedCoins_.get();
    const std::int32_t now = owed ? owed->owed() : 0;
    if (now == toldOwed_) return;
    const bool toldByUs = toldOwed_ > 0 && notice.get() && notice.get()->text == owedLine(toldOwed_);
    toldOwed_ = now;
    if (now > 0) {
        say(owedLine(now));
    } else if (payoutOwed_) {
        paid(engine().prefs().GetInt(constant::coins, 0));
    } else if (toldByUs) {
        say("");  // a later word (no video, say) stays
    }
}

void sortCoinsRewardedChecked::watchVideo() {
    if (watch_ == VideoWatch::None) return;
    services::VornUtility* facade = services::VornUtility::Instance(engine());
    const bool onScreen = facade && facade->AdShowingAtTheMoment.load();
    switch (watch_) {
    case VideoWatch::None: return;
    case VideoWatch::Asked:
        if (onScreen) {
            watch_ = VideoWatch::OnScreen;
            say("");
        } else if (engine().time().unscaledTime() - askedAt_ > kOpenWaitSeconds) {
            videoMissed(kNoVideo);
        }
        return;
    case VideoWatch::OnScreen:
        if (!onScreen) {
            watch_ = VideoWatch::Closed;
            framesSinceClose_ = 0;
        }
        return;
    case VideoWatch::Closed:
        if (++framesSinceClose_ >= kFramesToHearTheReward) videoMissed(kWatchToTheEnd);
        return;
    }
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

void sortCoinsRewardedChecked::setcoinmuliple(std::int32_t muliple) {
    // The base is settable from outside (the driver, stored scene data): no overflow.
    total = mulSaturated(muliple, constant::gameplaycoinConter);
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

void sortCoinsRewardedChecked::say(const std::string& line) {
    if (Text* text = notice.get()) text->setText(line);
}

void sortCoinsRewardedChecked::showRewarded() {
    if (payoutOwed_) return;  // already watched; the coins are on their way to the store
    services::VornUtility* facade = services::VornUtility::Instance(engine());
    if (!facade || !facade->isRewardedVideoAvailable()) {
        say(kNoVideo);
        return;
    }
    stopPointer();
    isRewardePressed = true;
    watch_ = VideoWatch::Asked;
    askedAt_ = engine().time().unscaledTime();
    say("");
    WeakRef<sortCoinsRewardedChecked> self(this);
    Engine* game = &engine();
    const std::int32_t stake = total;
    facade->showRewardedVideoAds(
        [self, game, stake] {
            if (sortCoinsRewardedChecked* s = self.get()) {
                s->collect(stake);
            } else {
                payWithoutPanel(*game, stake);
            }
        },
        [self] {
            if (sortCoinsRewardedChecked* s = self.get()) s->videoMissed(kNoVideo);
        });
}

void sortCoinsRewardedChecked::collect(std::int32_t stake) {
    total = stake;
    OnRewardedComplete2x();
}

void sortCoinsRewardedChecked::videoMissed(const char* why) {
    watch_ = VideoWatch::None;
    say(why);
}

void sortCoinsRewardedChecked::OnRewardedComplete2x() {
    onceNextCall = false;
    watch_ = VideoWatch::None;
    EnableDisableRewardedbtn(false);
    stopPointer();
    if (payoutOwed_) return;  // this video's coins are owed already
    // Older debts go first, so what the store takes is what was watched first.
    if (OwedCoins* owed = OwedCoins::find(engine())) owed->settle();
    const CoinPayout payout = payCoins(engine().prefs(), total);
    logHeld(log(), payout, total);
    if (!payout.stored) {
        // The video was watched: the reward stays owed and is tried again, and the panel says so
        // instead of showing a balance that was not kept.
        log().error("Coins: " + std::to_string(total) + " coins could not be stored (" + payout.problem + "); trying again");
        OwedCoins& owed = OwedCoins::of(engine());
        owed.owe(total);
        owedCoins_.reset(&owed);
        payoutOwed_ = true;
        followOwedCoins();
        return;
    }
    paid(payout.balance);
}

void sortCoinsRewardedChecked::paid(std::int32_t balance) {
    payoutOwed_ = false;
    toldOwed_ = 0;
    say("");
    total = balance;
    if (Text* text = cointxt.get()) text->setText(std::to_string(engine().prefs().GetInt(constant::coins, 0)));
    refreshCoinDisplays(engine());
    onRewardedGiven.invoke();
}

void sortCoinsRewardedChecked::nextbtnpressed() {
    if (!onceNextCall) onceNextCall = true;
}

}  // namespace mr::menus
