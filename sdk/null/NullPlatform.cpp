/*
 * Answers SDK calls with fixed replies and contacts no service. NullPlatform owns one delivery
 * object bound to the engine's main-thread queue and hands a reference to the ads, consent and
 * remote-configuration objects, which post their completions through it rather than calling back
 * from inside the request. The remote part remembers registered defaults, so reads of those keys
 * still work. Review operations take another path: they are completed before they are returned, so
 * a poll finds them done at once.
 */
#include "sdk/null/NullPlatform.h"

#include "engine/core/Engine.h"

namespace mr::sdk {

namespace {

// Shared by banner loads and the four full-screen loads, so they fail with the same code and text.
// Being at namespace scope, it can be used in the posted lambdas without a capture.
const AdError kNoNetwork{1, "No ad network in this build", "null"};

// Must be owned by a shared_ptr, because loadAd calls shared_from_this; createBannerView ensures
// this with make_shared.
class NullBanner final : public BannerView, public std::enable_shared_from_this<NullBanner> {
public:
    NullBanner(std::string unit, AdSize size, AdPosition position, CallbackDelivery& delivery)
        : unit_(std::move(unit)), size_(size), position_(position), delivery_(delivery) {}
    void loadAd(const AdRequest&) override {
        // A load after destroy() is dropped without raising any event.
        if (destroyed_) return;
        // The lambda holds a strong reference, so the banner lives until the event has been raised
        // even if the caller lets go of its pointer first.
        delivery_.deliver([self = shared_from_this()] { self->onAdLoadFailed.raise(kNoNetwork); });
    }
    void destroy() override { destroyed_ = true; }
    bool destroyed() const override { return destroyed_; }
    const std::string& adUnitId() const override { return unit_; }
    AdPosition position() const override { return position_; }
    AdSize size() const override { return size_; }

private:
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    CallbackDelivery& delivery_;
    bool destroyed_ = false;
};

class NullAds final : public Ads {
public:
    explicit NullAds(CallbackDelivery& delivery) : delivery_(delivery) {}
    // Reports success, so a caller goes on to its loads and meets the failure there.
    void initialize(std::function<void(const InitializationStatus&)> done) override {
        if (done) delivery_.deliver([done] { done({true, "null back end"}); });
    }
    std::shared_ptr<BannerView> createBannerView(const std::string& unit, AdSize size, AdPosition position) override {
        return std::make_shared<NullBanner>(unit, size, position, delivery_);
    }
    // The orientation is fixed to Portrait, so the result depends on the width alone.
    AdSize currentOrientationAnchoredAdaptiveBannerSize(int width) override {
        return AdSize::AnchoredAdaptive(width, ScreenOrientation::Portrait);
    }
    void loadInterstitial(const std::string&, const AdRequest&, AdLoadCallback<InterstitialAd> done) override { fail(done); }
    void loadAppOpen(const std::string&, ScreenOrientation, const AdRequest&, AdLoadCallback<AppOpenAd> done) override { fail(done); }
    void loadRewarded(const std::string&, const AdRequest&, AdLoadCallback<RewardedAd> done) override { fail(done); }
    void loadRewardedInterstitial(const std::string&, const AdRequest&, AdLoadCallback<RewardedInterstitialAd> done) override {
        fail(done);
    }

private:
    // Ad is deduced from the callback's type, which lets one body serve all four formats. The
    // callback gets a null ad together with the error; an empty callback posts nothing.
    template <class Ad>
    void fail(AdLoadCallback<Ad> done) {
        if (done) delivery_.deliver([done] { done(nullptr, kNoNetwork); });
    }
    CallbackDelivery& delivery_;
};

class NullConsent final : public Consent {
public:
    explicit NullConsent(CallbackDelivery& delivery) : delivery_(delivery) {}
    // Completes without an error, which fits the fixed NotRequired status: a caller that checks
    // the status or the form's availability has no reason to load a form.
    void requestConsentInfoUpdate(const ConsentRequestParameters&, std::function<void(std::optional<FormError>)> done) override {
        if (done) delivery_.deliver([done] { done(std::nullopt); });
    }
    bool isConsentFormAvailable() const override { return false; }
    ConsentStatus consentStatus() const override { return ConsentStatus::NotRequired; }
    // Still answers with an error, so a caller that skips the availability check is not left
    // waiting.
    void loadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) override {
        if (done) delivery_.deliver([done] { done(nullptr, FormError{1, "No consent form in this build"}); });
    }

private:
    CallbackDelivery& delivery_;
};

// Holds only the defaults, so getValue yields the sources Default or Static, never Remote.
class NullRemote final : public RemoteConfig {
public:
    explicit NullRemote(CallbackDelivery& delivery) : delivery_(delivery) {}
    void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        if (done) delivery_.deliver([done] { done(DependencyStatus::UnavailableMissing); });
    }
    void setDefaults(const RemoteDefaults& defaults, std::function<void()> done) override {
        // Copied before the completion is posted, so reads see the new defaults as soon as this
        // call returns. The whole set is replaced, not merged: {a, b} followed by {c} leaves only
        // c.
        defaults_ = defaults;
        if (done) delivery_.deliver(std::move(done));
    }
    // The cache expiry is ignored; there are no fetched values whose age could matter.
    void fetch(std::chrono::seconds, std::function<void(const FetchResult&)> done) override {
        if (done) delivery_.deliver([done] { done({FetchStatus::Failed, false, "no remote configuration in this build"}); });
    }
    void activate(std::function<void(bool, std::optional<ActivateError>)> done) override {
        // False without an error means there was nothing new to activate, which holds here because
        // no fetch brings values.
        if (done) delivery_.deliver([done] { done(false, std::nullopt); });
    }
    // A default of the integer 5 reads as the text "5" with source Default; an unregistered key
    // gives an empty text with source Static.
    RemoteValue getValue(const std::string& key) const override {
        const BoxedValue* v = defaults_.find(key);
        return v ? RemoteValue(toText(*v), ValueSource::Default) : RemoteValue();
    }

private:
    CallbackDelivery& delivery_;
    RemoteDefaults defaults_;
};

class NullAnalytics final : public Analytics {
public:
    void logEvent(const std::string&) override {}
    void logEvent(const std::string&, const std::string&, const std::string&) override {}
};

class NullReviewManager final : public ReviewManager {
public:
    std::shared_ptr<ReviewOperation<ReviewInfo>> requestReviewFlow() override {
        auto op = std::make_shared<ReviewOperation<ReviewInfo>>();
        // Completed before the caller sees the operation, so done() is true on the first poll,
        // error() gives ServiceUnavailable and result() stays null.
        op->complete(nullptr, ReviewErrorCode::ServiceUnavailable);
        return op;
    }
    std::shared_ptr<ReviewOperation<NoResult>> launchReviewFlow(std::shared_ptr<ReviewInfo>) override {
        auto op = std::make_shared<ReviewOperation<NoResult>>();
        op->complete(nullptr, ReviewErrorCode::ServiceUnavailable);
        return op;
    }
};

class NullReview final : public StoreReview {
public:
    std::shared_ptr<ReviewManager> createReviewManager() override { return std::make_shared<NullReviewManager>(); }
};

class NullBridge final : public NativeBridge {
public:
    std::shared_ptr<NativeClass> findClass(const std::string&) override { return nullptr; }
};

class NullPlatform final : public Platform {
public:
    explicit NullPlatform(Engine& engine)
        : delivery_(engine.mainThread()), ads_(delivery_), consent_(delivery_), remote_(delivery_) {}
    const char* backendName() const override { return "null"; }
    CallbackThread callbackThread() const override { return CallbackThread::Main; }
    Ads& ads() override { return ads_; }
    Consent& consent() override { return consent_; }
    RemoteConfig& remoteConfig() override { return remote_; }
    Analytics& analytics() override { return analytics_; }
    StoreReview& storeReview() override { return review_; }
    NativeBridge& nativeBridge() override { return bridge_; }

private:
    // Must stay declared before the services: members are built in this order and destroyed in
    // reverse, and three of them keep a reference to it.
    MainThreadDelivery delivery_;
    NullAds ads_;
    NullConsent consent_;
    NullRemote remote_;
    NullAnalytics analytics_;
    NullReview review_;
    NullBridge bridge_;
};

}  // namespace

std::unique_ptr<Platform> makeNullPlatform(Engine& engine) { return std::make_unique<NullPlatform>(engine); }

Platform& installNullPlatform(Engine& engine) { return installPlatform(engine, makeNullPlatform(engine)); }

}  // namespace mr::sdk
