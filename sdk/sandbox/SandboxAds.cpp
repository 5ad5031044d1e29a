/*
 * Simulates ads from load to close, with the scenario choosing each outcome. A load is either
 * scheduled with its answer or put in a queue for the driver; its answer updates the counts and
 * then reaches the app through the core's delivery. Showing a full-screen ad claims the core's
 * single on-screen place under a fresh token, and finishShow, whether called by the timer, the
 * driver or the player, ends only the show with that token. State changes under the core's mutex,
 * and callbacks are delivered after it is released.
 */
#include "sdk/sandbox/SandboxAds.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace mr::sdk {

namespace {

AdValue paidValue(const std::optional<PaidScenario>& paid) {
    // The fallback matters for the driver's paid action, which must report a value even when the
    // scenario sets none; the other callers come here only with a value set.
    const PaidScenario p = paid.value_or(PaidScenario{"USD", 1000});
    return {p.currency, p.value, AdValue::Precision::Estimated};
}

// The part of the full-screen ads the sandbox shares: state behind the core's lock, and show.
template <class Base>
class SandboxFullScreenAd final : public Base, public std::enable_shared_from_this<SandboxFullScreenAd<Base>> {
public:
    // The core is held weakly because it holds the ad itself while the ad is on screen; two strong
    // pointers would keep each other alive.
    SandboxFullScreenAd(std::weak_ptr<Core> core, AdFormat format, std::string unit) : core_(std::move(core)) {
        state.format = format;
        state.unit = std::move(unit);
        // A copy apart from the locked state, so that adUnitId() can return a reference without
        // the lock.
        unit_ = state.unit;
    }

    const std::string& adUnitId() const override { return unit_; }
    bool canShowAd() const override {
        auto core = core_.lock();
        if (!core) return false;
        std::lock_guard lock(core->mutex);
        return state.loaded && !state.spent && !state.destroyed;
    }
    void destroy() override {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        // A second call changes nothing, so an ad counts as destroyed once. An ad on screen stays
        // there and still reports its closing.
        if (state.destroyed) return;
        state.destroyed = true;
        ++core->formats[state.format].destroyed;
    }
    void show() { startShow(nullptr, false); }
    // Whether the show is a rewarded one is passed apart from the callback, since the callback may
    // be empty.
    void show(RewardCallback onReward) { startShow(std::move(onReward), true); }

    AdState state;

private:
    void startShow(RewardCallback onReward, bool rewarded);

    std::weak_ptr<Core> core_;
    std::string unit_;
};

template <class Base>
void SandboxFullScreenAd<Base>::startShow(RewardCallback onReward, bool rewarded) {
    auto core = core_.lock();
    if (!core) return;
    // The callbacks scheduled below capture this pointer, so the ad lives until its events are out
    // even if the app drops it right after show().
    auto self = this->shared_from_this();
    std::string refusal;
    FullScreenScenario sc;
    std::uint64_t token = 0;
    {
        // Checks and claim share one lock, so two calls at once cannot both pass and show the same
        // ad or two ads.
        std::lock_guard lock(core->mutex);
        sc = core->scenario.ads.of(state.format);
        if (state.destroyed) refusal = "The ad has been destroyed.";
        else if (state.spent) refusal = "The ad has already been shown.";
        else if (!state.loaded) refusal = "The ad is not loaded.";
        else if (core->onScreen) refusal = "Another full-screen ad is on screen.";
        if (refusal.empty()) {
            // Spent even when the scenario makes the show fail, so that ad cannot be tried again.
            // A refusal leaves the flag alone: an ad refused because another was on screen can be
            // shown later.
            state.spent = true;
            ++core->formats[state.format].shows;
            if (!sc.fail_show) {
                const double at = core->clockNow();
                token = ++core->nextToken;
                // The record holds the ad as well as the pointer to its state, which keeps that
                // pointer good. With a start at 10 and 5 seconds to watch, the watch ends at 15.
                core->onScreen = OnScreenAd{self, &state, std::move(onReward), rewarded, false, at, at + sc.watch_seconds, token};
            }
        }
    }
    if (!refusal.empty() || sc.fail_show) {
        const AdError error{refusal.empty() ? 3 : 4, refusal.empty() ? "The scenario makes this ad fail to show." : refusal};
        // A refusal is not returned or thrown: it goes through the schedule without delay and
        // reaches the app as a failed show.
        core->schedule(0, [core, self, error] { core->deliver([self, error] { self->onAdFullScreenContentFailed.raise(error); }); });
        return;
    }
    // The events go out in a fixed order: opened, impression, paid if the scenario has a value,
    // then clicked.
    core->schedule(0, [core, self, sc] {
        core->deliver([self] { self->onAdFullScreenContentOpened.raise(); });
        core->deliver([self] { self->onAdImpressionRecorded.raise(); });
        if (sc.paid) {
            const AdValue value = paidValue(sc.paid);
            core->deliver([self, value] { self->onAdPaid.raise(value); });
        }
        if (sc.user == UserAction::Click) core->deliver([self] { self->onAdClicked.raise(); });
    });
    switch (sc.user) {
    case UserAction::Watch:
    case UserAction::Click:
        // If the ad was closed sooner, its token is no longer on screen and this call does
        // nothing, even when another ad has taken the place.
        core->schedule(sc.watch_seconds, [core, token] { core->finishShow(token, true); });
        break;
    case UserAction::CloseEarly:
        // Has the same zero delay as the opening events above, so it relies on entries due at the
        // same time running in the order they were scheduled.
        core->schedule(0, [core, token] { core->finishShow(token, false); });
        break;
    // Nothing is scheduled: the ad stays until the driver acts on it or the player closes it.
    case UserAction::Driver: break;
    }
}

class SandboxBanner final : public BannerView, public std::enable_shared_from_this<SandboxBanner> {
public:
    // The record is shared with the core, which reports the banner's state from it without needing
    // the view.
    SandboxBanner(std::weak_ptr<Core> core, std::shared_ptr<BannerRecord> record) : core_(std::move(core)), record_(std::move(record)) {
        unit_ = record_->unit;
    }
    void loadAd(const AdRequest&) override;
    void destroy() override {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        if (record_->destroyed) return;
        record_->destroyed = true;
        core->forgetOldDestroyedBanners();
    }
    bool destroyed() const override {
        auto core = core_.lock();
        // Without a core nothing can be shown any more, so the view counts as destroyed.
        if (!core) return true;
        std::lock_guard lock(core->mutex);
        return record_->destroyed;
    }
    const std::string& adUnitId() const override { return unit_; }
    AdPosition position() const override { return record_->position; }
    AdSize size() const override { return record_->size; }

private:
    void answer(Fill fill, const std::string& message);

    std::weak_ptr<Core> core_;
    std::shared_ptr<BannerRecord> record_;
    std::string unit_;
};

void SandboxBanner::loadAd(const AdRequest&) {
    auto core = core_.lock();
    if (!core) return;
    auto self = shared_from_this();
    BannerScenario sc;
    {
        std::lock_guard lock(core->mutex);
        // A load on a destroyed view is dropped without a callback.
        if (record_->destroyed) return;
        sc = core->scenario.ads.banner;
        if (sc.fill == Fill::None) {
            // The queued function holds the view, so a banner the app has let go can still be
            // answered.
            core->waitingBanners.push_back([self](Fill fill, const std::string& message) { self->answer(fill, message); });
            return;
        }
    }
    // Fill, delay and message are fixed here; a later change of the scenario does not touch this
    // load.
    core->schedule(sc.latency, [self, sc] { self->answer(sc.fill, sc.message); });
}

void SandboxBanner::answer(Fill fill, const std::string& message) {
    auto core = core_.lock();
    if (!core) return;
    auto self = shared_from_this();
    std::optional<PaidScenario> paid;
    {
        std::lock_guard lock(core->mutex);
        // A destroyed view reports nothing more.
        if (record_->destroyed) return;
        // Set by an ad and not cleared by a failed or empty answer, so a view that fails to reload
        // goes on counting as shown.
        if (fill == Fill::Ad) record_->loaded = true;
        // Unlike the fill, the paid value is read when the answer comes, so it follows a scenario
        // changed since the load.
        paid = core->scenario.ads.banner.paid;
    }
    if (fill == Fill::Ad) {
        core->deliver([self] { self->onAdLoaded.raise(); });
        if (paid) {
            const AdValue value = paidValue(paid);
            core->deliver([self, value] { self->onAdPaid.raise(value); });
        }
        return;
    }
    // For a banner an empty answer is a load failure as well, told from an error by its code: 3
    // for empty, 2 for an error.
    const AdError error{fill == Fill::Empty ? 3 : 2, message};
    core->deliver([self, error] { self->onAdLoadFailed.raise(error); });
}

// A load's answer, delivered to the app's completion.
template <class Ad, class Impl>
void answerLoad(const std::shared_ptr<Core>& core, const std::shared_ptr<Impl>& ad, const AdLoadCallback<Ad>& done, Fill fill,
                const std::string& message) {
    {
        std::lock_guard lock(core->mutex);
        FormatCounts& counts = core->formats[ad->state.format];
        // Kept from going below zero, whatever order the counts and answers come in.
        counts.pending = std::max(0, counts.pending - 1);
        if (fill == Fill::Ad) {
            ad->state.loaded = true;
            counts.keepLive(ad, ad->state);
        }
    }
    // Without a completion the counts and the loaded flag above are still brought up to date.
    if (!done) return;
    if (fill == Fill::Ad) {
        core->deliver([done, ad] { done(ad, std::nullopt); });
    } else if (fill == Fill::Error) {
        const AdError error{2, message};
        core->deliver([done, error] { done(nullptr, error); });
    } else {
        // Neither an ad nor an error: the app's completion must cope with both missing.
        core->deliver([done] { done(nullptr, std::nullopt); });
    }
}

}  // namespace

void Core::finishShow(std::uint64_t token, bool reward) {
    std::optional<OnScreenAd> ended;
    {
        std::lock_guard lock(mutex);
        // The first call to end a show wins. A late timer, or a close for an ad already gone,
        // finds no ad or another token and changes nothing.
        if (!onScreen || onScreen->token != token) return;
        ended = std::move(onScreen);
        // Moving out of an optional leaves it holding an emptied value, so without the reset the
        // ad would still count as on screen.
        onScreen.reset();
        FormatCounts& counts = formats[ended->ad->format()];
        ++counts.closes;
        // Counts a reward granted earlier by the driver as well as one granted now. Granted
        // earlier and closed with `reward` false, the ad adds one here, and the callback below is
        // not run again.
        if (ended->rewarded && (ended->rewardEarned || (reward && ended->reward))) ++counts.rewardedCloses;
    }
    auto ad = ended->ad;
    // The reward goes out before the closed event, so the app knows of it by the time the ad is
    // gone.
    if (reward && ended->rewarded && !ended->rewardEarned && ended->reward) {
        auto callback = ended->reward;
        deliver([callback] { callback(Reward{}); });
    }
    deliver([ad] { ad->onAdFullScreenContentClosed.raise(); });
}

SandboxReply actOnShownAd(Core& core, AdFormat format, AdAction action) {
    std::shared_ptr<FullScreenAd> ad;
    std::uint64_t token = 0;
    RewardCallback reward;
    std::optional<PaidScenario> paid;
    {
        std::lock_guard lock(core.mutex);
        if (!core.onScreen || core.onScreen->ad->format() != format) {
            return SandboxReply::failure("not_found", std::string("no ") + toString(format) + " ad is on screen");
        }
        OnScreenAd& shown = *core.onScreen;
        ad = shown.ad;
        token = shown.token;
        paid = core.scenario.ads.of(format).paid;
        if (action == AdAction::Reward) {
            if (!shown.rewarded) return SandboxReply::failure("bad_args", std::string("a ") + toString(format) + " ad grants no reward");
            if (shown.rewardEarned) return SandboxReply::failure("bad_args", "the reward was already granted");
            // Set before the callback is delivered, so that neither a second reward action nor the
            // closing of the ad grants it again.
            shown.rewardEarned = true;
            reward = shown.reward;
        }
        // Takes the ad off the screen without counting a close, and its pending timer then finds
        // nothing to end. `shown` refers into this record and must not be used after the reset.
        if (action == AdAction::FailShow) core.onScreen.reset();
    }
    switch (action) {
    // Closing by the driver adds no reward, even after the full watch time; for that the reward
    // action has to come first.
    case AdAction::Close: core.finishShow(token, false); break;
    case AdAction::Reward:
        if (reward) core.deliver([reward] { reward(Reward{}); });
        break;
    case AdAction::Click: core.deliver([ad] { ad->onAdClicked.raise(); }); break;
    case AdAction::Impression: core.deliver([ad] { ad->onAdImpressionRecorded.raise(); }); break;
    case AdAction::Paid: {
        const AdValue value = paidValue(paid);
        core.deliver([ad, value] { ad->onAdPaid.raise(value); });
        break;
    }
    case AdAction::FailShow: {
        const AdError error{4, "The ad failed to show."};
        core.deliver([ad, error] { ad->onAdFullScreenContentFailed.raise(error); });
        break;
    }
    }
    return SandboxReply::success();
}

namespace {

template <class Base>
void showLoaded(const std::shared_ptr<Core>& core, AdFormat format, const std::string& unit) {
    // The ad is made loaded by hand and skips load(), so the counts of loads, the pending ones and
    // the last unit stay as they were.
    auto ad = std::make_shared<SandboxFullScreenAd<Base>>(core, format, unit);
    {
        std::lock_guard lock(core->mutex);
        ad->state.loaded = true;
        FormatCounts& counts = core->formats[format];
        counts.keepLive(ad, ad->state);
        // The sample stays alive while it is on screen: the core holds it there.
    }
    if constexpr (std::is_same_v<Base, RewardedAd> || std::is_same_v<Base, RewardedInterstitialAd>) {
        // The callback does nothing but must not be empty: finishShow() counts a rewarded close at
        // the end of the watch only when there is one.
        ad->show([](std::optional<Reward>) {});
    } else {
        ad->show();
    }
}

}  // namespace

SandboxReply showSampleAd(const std::shared_ptr<Core>& core, AdFormat format, const std::string& unit) {
    {
        std::lock_guard lock(core->mutex);
        // Checked here because show() returns nothing: its refusal would reach only the events of
        // a sample that nobody listens to.
        if (core->onScreen) return SandboxReply::failure("not_found", "another full-screen ad is on screen");
    }
    switch (format) {
    case AdFormat::Interstitial: showLoaded<InterstitialAd>(core, format, unit); break;
    case AdFormat::Rewarded: showLoaded<RewardedAd>(core, format, unit); break;
    case AdFormat::RewardedInterstitial: showLoaded<RewardedInterstitialAd>(core, format, unit); break;
    case AdFormat::AppOpen: showLoaded<AppOpenAd>(core, format, unit); break;
    }
    return SandboxReply::success();
}

bool completeWaitingLoad(Core& core, std::deque<std::function<void(Fill, const std::string&)>>& queue, Fill fill,
                         const std::string& message) {
    std::function<void(Fill, const std::string&)> answer;
    {
        std::lock_guard lock(core.mutex);
        if (queue.empty()) return false;
        // The oldest load is taken out under the lock, so it is answered once. It is run after the
        // lock is released, because the answer takes the same lock.
        answer = std::move(queue.front());
        queue.pop_front();
    }
    answer(fill, message);
    return true;
}

void SandboxAds::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    InitScenario sc;
    {
        std::lock_guard lock(core_->mutex);
        ++core_->initCalls;
        core_->note("ads.initialize");
        core_->initRequested = true;
        sc = core_->scenario.ads.init;
    }
    // A scenario without an answer leaves the start requested but not complete, and the completion
    // is not called.
    if (!sc.answer) return;
    // The scheduled function holds the core and not this object, so it does not depend on how long
    // this object lives.
    auto core = core_;
    core_->schedule(sc.latency, [core, onComplete] {
        {
            std::lock_guard lock(core->mutex);
            // Set even when no completion was given, and before it runs, so the app finds the ads
            // initialised inside its callback.
            core->initialized = true;
        }
        if (onComplete) core->deliver([onComplete] { onComplete({true, "sandbox"}); });
    });
}

std::shared_ptr<BannerView> SandboxAds::createBannerView(const std::string& adUnitId, AdSize size, AdPosition position) {
    auto record = std::make_shared<BannerRecord>();
    record->unit = adUnitId;
    record->position = position;
    if (size.adaptive()) {
        // Anchored adaptive: the screen's width in that orientation in density-independent
        // pixels (the screen has two pixels to one), or the width asked for, and 15 % of it as
        // the height, kept between 50 and 90.
        const Screen& screen = core_->engine.screen();
        const bool portrait = size.orientation == ScreenOrientation::Portrait || size.orientation == ScreenOrientation::PortraitUpsideDown;
        // Portrait takes the shorter side and landscape the longer one, however the screen is held
        // now. At two pixels to one, 1080 by 1920 gives a width of 540 in portrait and 960 in
        // landscape.
        const int screenWidth = (portrait ? std::min(screen.width, screen.height) : std::max(screen.width, screen.height)) / kPixelsPerDp;
        const int width = size.width == AdSize::kFullWidth || size.width <= 0 ? screenWidth : size.width;
        size.width = width;
        // A width of 540 gives a height of 81; 320 gives 48, raised to 50; 960 gives 144, cut to
        // 90.
        size.height = std::clamp(width * 15 / 100, 50, 90);
    }
    record->size = size;
    {
        std::lock_guard lock(core_->mutex);
        // The running count serves as the id, so a later banner gets a new number even after old
        // records are forgotten.
        record->id = ++core_->bannersBuilt;
        core_->banners.push_back(record);
    }
    return std::make_shared<SandboxBanner>(core_, record);
}

AdSize SandboxAds::currentOrientationAnchoredAdaptiveBannerSize(int width) {
    return AdSize::AnchoredAdaptive(width, core_->engine.screen().orientation);
}

// The request is not used by this or the other loads: the scenario alone decides the outcome. Only
// the class is named in the call; the ad type follows from the callback.
void SandboxAds::loadInterstitial(const std::string& adUnitId, const AdRequest&, AdLoadCallback<InterstitialAd> onLoaded) {
    load<SandboxFullScreenAd<InterstitialAd>>(AdFormat::Interstitial, adUnitId, std::move(onLoaded));
}

void SandboxAds::loadAppOpen(const std::string& adUnitId, ScreenOrientation, const AdRequest&, AdLoadCallback<AppOpenAd> onLoaded) {
    load<SandboxFullScreenAd<AppOpenAd>>(AdFormat::AppOpen, adUnitId, std::move(onLoaded));
}

void SandboxAds::loadRewarded(const std::string& adUnitId, const AdRequest&, AdLoadCallback<RewardedAd> onLoaded) {
    load<SandboxFullScreenAd<RewardedAd>>(AdFormat::Rewarded, adUnitId, std::move(onLoaded));
}

void SandboxAds::loadRewardedInterstitial(const std::string& adUnitId, const AdRequest&,
                                          AdLoadCallback<RewardedInterstitialAd> onLoaded) {
    load<SandboxFullScreenAd<RewardedInterstitialAd>>(AdFormat::RewardedInterstitial, adUnitId, std::move(onLoaded));
}

template <class Kind, class Ad>
void SandboxAds::load(AdFormat format, const std::string& unit, AdLoadCallback<Ad> onLoaded) {
    auto core = core_;
    // The ad exists from the start but cannot be shown until answerLoad() marks it loaded.
    auto ad = std::make_shared<Kind>(core, format, unit);
    FullScreenScenario sc;
    {
        std::lock_guard lock(core->mutex);
        FormatCounts& counts = core->formats[format];
        ++counts.loads;
        ++counts.pending;
        counts.unit = unit;
        // Copied at the time of the load, so each load keeps the outcome and delay it began with.
        sc = core->scenario.ads.of(format);
        if (sc.fill == Fill::None) {
            // The queued function holds the ad and the completion until completeWaitingLoad() runs
            // it; until then the load stays counted as pending.
            counts.waiting.push_back([core, ad, onLoaded](Fill fill, const std::string& message) {
                answerLoad<Ad>(core, ad, onLoaded, fill, message);
            });
            return;
        }
    }
    core->schedule(sc.latency, [core, ad, onLoaded, sc] { answerLoad<Ad>(core, ad, onLoaded, sc.fill, sc.message); });
}

}  // namespace mr::sdk
