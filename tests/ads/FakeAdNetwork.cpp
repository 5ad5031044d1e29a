/*
 * Stands in for the ads SDK without a network: a load only queues its unit and callback, and a
 * later complete call from the test takes the oldest entry and answers it. Each full-screen format
 * has its own queue, so formats can be answered in any order while loads of one format keep
 * theirs. Answers and raised events go through one delivery object, picked at construction from
 * the callback thread. Banner views are made at once, and the SDK's start goes to the wrapped
 * sandbox.
 */
#include "tests/ads/FakeAdNetwork.h"

#include "engine/core/Engine.h"

namespace mr::ads::test {

// thread_ is declared before services_, so the thread is read before the scenario is moved away.
FakeAdNetwork::FakeAdNetwork(Engine& engine, sdk::Scenario scenario, const std::string& failingEvent)
    : engine_(engine),
      thread_(scenario.thread),
      services_(services::test::sandboxBackEnd(engine, std::move(scenario), failingEvent, sandbox_)) {
    if (thread_ == sdk::CallbackThread::Worker) {
        delivery_ = std::make_unique<sdk::WorkerDelivery>();
    } else {
        delivery_ = std::make_unique<sdk::MainThreadDelivery>(engine.mainThread());
    }
}

FakeAdNetwork::~FakeAdNetwork() = default;

// Destroyed views stay in banners_, so the full history remains readable. With two views built and
// one destroyed, banners() holds two and this returns one.
std::vector<std::shared_ptr<FakeBannerView>> FakeAdNetwork::liveBanners() const {
    std::vector<std::shared_ptr<FakeBannerView>> out;
    for (const auto& b : banners_) {
        if (!b->destroyed()) out.push_back(b);
    }
    return out;
}

void FakeAdNetwork::deliver(std::function<void()> event) { delivery_->deliver(std::move(event)); }

namespace {

// Builds one answer: an ad with no error, an error with a null ad, or null for both. The ad is
// made before delivery and returned, so the test holds the same object the placement receives. The
// default Fake suits ads shown without a reward; rewarded kinds must name theirs, because their
// show takes a callback.
template <class Ad, class Fake = FakeFullScreenAd<Ad>>
std::shared_ptr<Fake> answer(sdk::CallbackDelivery& delivery, const std::string& unit, sdk::AdLoadCallback<Ad> done,
                             Fill fill, const std::string& message) {
    std::shared_ptr<Fake> ad;
    if (fill == Fill::Ad) ad = std::make_shared<Fake>(unit);
    std::optional<sdk::AdError> error;
    if (fill == Fill::Error) error = sdk::AdError{3, message};
    // Captured by value, because a posted answer runs on a later frame, after this function's
    // locals are gone.
    delivery.deliver([done, ad, error] { done(ad, error); });
    return ad;
}

}  // namespace

std::shared_ptr<FakeInterstitial> FakeAdNetwork::completeInterstitial(Fill fill, const std::string& message) {
    // Null here means that nothing was waiting, but an error or empty answer returns null too. The
    // pending count tells them apart.
    if (interstitialPending_.empty()) return nullptr;
    auto [unit, done] = std::move(interstitialPending_.front());
    // The entry leaves the queue before its callback can run, because that callback may ask for
    // another load and append to this same queue. With two loads waiting, the callback of the
    // first sees one pending.
    interstitialPending_.pop_front();
    return answer<sdk::InterstitialAd>(*delivery_, unit, std::move(done), fill, message);
}

std::shared_ptr<FakeAppOpen> FakeAdNetwork::completeAppOpen(Fill fill, const std::string& message) {
    if (appOpenPending_.empty()) return nullptr;
    auto [unit, done] = std::move(appOpenPending_.front());
    appOpenPending_.pop_front();
    return answer<sdk::AppOpenAd>(*delivery_, unit, std::move(done), fill, message);
}

std::shared_ptr<FakeRewarded> FakeAdNetwork::completeRewarded(Fill fill, const std::string& message) {
    if (rewardedPending_.empty()) return nullptr;
    auto [unit, done] = std::move(rewardedPending_.front());
    rewardedPending_.pop_front();
    return answer<sdk::RewardedAd, FakeRewarded>(*delivery_, unit, std::move(done), fill, message);
}

std::shared_ptr<FakeRewardedInter> FakeAdNetwork::completeRewardedInter(Fill fill, const std::string& message) {
    if (rewardedInterPending_.empty()) return nullptr;
    auto [unit, done] = std::move(rewardedInterPending_.front());
    rewardedInterPending_.pop_front();
    return answer<sdk::RewardedInterstitialAd, FakeRewardedInter>(*delivery_, unit, std::move(done), fill, message);
}

void FakeAdNetwork::initialize(std::function<void(const sdk::InitializationStatus&)> onComplete) {
    services_->ads().initialize(std::move(onComplete));
}

std::shared_ptr<sdk::BannerView> FakeAdNetwork::createBannerView(const std::string& adUnitId, sdk::AdSize size,
                                                                 sdk::AdPosition position) {
    // An adaptive size becomes 360 by 56 whatever width was asked for, so tests can expect exact
    // numbers. Fixed sizes pass through unchanged.
    if (size.adaptive()) {
        size.width = kAdaptiveWidth;
        size.height = kAdaptiveHeight;
    }
    auto view = std::make_shared<FakeBannerView>(adUnitId, size, position);
    // Ownership is shared with the caller, so a test can still inspect a view after the placement
    // has let go of it.
    banners_.push_back(view);
    return view;
}

sdk::AdSize FakeAdNetwork::currentOrientationAnchoredAdaptiveBannerSize(int width) {
    return sdk::AdSize::AnchoredAdaptive(width, engine_.screen().orientation);
}

void FakeAdNetwork::loadInterstitial(const std::string& adUnitId, const sdk::AdRequest&,
                                     sdk::AdLoadCallback<sdk::InterstitialAd> onLoaded) {
    // The counter and the unit list only grow, while the queue shrinks with each answer: after
    // three loads and one answer, interstitialLoads() is 3 and pendingInterstitials() is 2.
    ++interstitialLoads_;
    interstitialUnits_.push_back(adUnitId);
    interstitialPending_.emplace_back(adUnitId, std::move(onLoaded));
}

void FakeAdNetwork::loadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const sdk::AdRequest&,
                                sdk::AdLoadCallback<sdk::AppOpenAd> onLoaded) {
    // The orientation is recorded for tests to read and has no effect on the answer.
    appOpenRequests_.push_back({adUnitId, orientation});
    appOpenPending_.emplace_back(adUnitId, std::move(onLoaded));
}

void FakeAdNetwork::loadRewarded(const std::string& adUnitId, const sdk::AdRequest&,
                                 sdk::AdLoadCallback<sdk::RewardedAd> onLoaded) {
    // This list is also the load count, so each request must add exactly one entry, repeated units
    // included.
    rewardedUnits_.push_back(adUnitId);
    rewardedPending_.emplace_back(adUnitId, std::move(onLoaded));
}

void FakeAdNetwork::loadRewardedInterstitial(const std::string& adUnitId, const sdk::AdRequest&,
                                             sdk::AdLoadCallback<sdk::RewardedInterstitialAd> onLoaded) {
    rewardedInterUnits_.push_back(adUnitId);
    rewardedInterPending_.emplace_back(adUnitId, std::move(onLoaded));
}

}  // namespace mr::ads::test
