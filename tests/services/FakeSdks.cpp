/*
 * Answers SDK calls from a script. The parts record each call on the shared FakeSdks and queue its
 * answer with later(); frameEnded() then passes the queued answers to the delivery chosen at
 * construction. Remote values move in stages, from the script to fetched_, then to active_, where
 * value() looks before it falls back to the registered defaults.
 */
#include "tests/services/FakeSdks.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace mr::services::test {

namespace {

// Gives strings without the quotes dump() would add: JSON "abc" becomes abc, 5 becomes 5 and null
// becomes the word null.
std::string text(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();
}

// Holds a reference to the back end, so a form a caller keeps must not be shown once that back end
// is gone.
class FakeForm final : public sdk::ConsentForm {
public:
    explicit FakeForm(FakeSdks& sdks) : sdks_(sdks) {}
    void show(std::function<void(std::optional<sdk::FormError>)> onDismissed) override {
        sdks_.record("consent.show");
        std::optional<sdk::FormError> error;
        // The script is read when show() is called, not when the answer is delivered, so changing
        // showError afterwards doesn't affect a dismissal already queued.
        if (sdks_.script.showError) error = sdk::FormError{1, *sdks_.script.showError};
        sdks_.later([onDismissed = std::move(onDismissed), error] { onDismissed(error); });
    }

private:
    FakeSdks& sdks_;
};

class FakeConsent final : public sdk::Consent {
public:
    explicit FakeConsent(FakeSdks& sdks) : sdks_(sdks) {}
    void requestConsentInfoUpdate(const sdk::ConsentRequestParameters& parameters,
                                  std::function<void(std::optional<sdk::FormError>)> onUpdated) override {
        // The under-age flag is part of the recorded name, so count("consent.update") leaves out
        // requests that carried it.
        sdks_.record(parameters.tagForUnderAgeOfConsent ? "consent.update(underAge)" : "consent.update");
        std::optional<sdk::FormError> error;
        if (sdks_.script.updateError) error = sdk::FormError{1, *sdks_.script.updateError};
        sdks_.later([onUpdated = std::move(onUpdated), error] { onUpdated(error); });
    }
    bool isConsentFormAvailable() const override { return sdks_.script.formAvailable; }
    sdk::ConsentStatus consentStatus() const override { return sdks_.script.status; }
    // Doesn't consult formAvailable: a load succeeds unless formError is set, even when
    // isConsentFormAvailable() says false. On failure the form is null and the error carries code
    // 2.
    void loadForm(std::function<void(std::shared_ptr<sdk::ConsentForm>, std::optional<sdk::FormError>)> onLoaded) override {
        sdks_.record("consent.load");
        if (sdks_.script.formError) {
            sdks_.later([onLoaded = std::move(onLoaded), message = *sdks_.script.formError] {
                onLoaded(nullptr, sdk::FormError{2, message});
            });
        } else {
            auto form = std::make_shared<FakeForm>(sdks_);
            // The lambda shares ownership of the form, which keeps it alive until the answer has
            // run.
            sdks_.later([onLoaded = std::move(onLoaded), form] { onLoaded(form, std::nullopt); });
        }
    }

private:
    FakeSdks& sdks_;
};

// Only initialization is scripted. The load methods drop their callbacks, so a caller waiting on
// one never hears back, and createBannerView() returns null.
class FakeAds final : public sdk::Ads {
public:
    explicit FakeAds(FakeSdks& sdks) : sdks_(sdks) {}
    void initialize(std::function<void(const sdk::InitializationStatus&)> onComplete) override {
        sdks_.record("ads.initialize");
        // With adsAnswer off the start is still recorded, but its callback is never queued.
        if (sdks_.script.adsAnswer) sdks_.later([onComplete = std::move(onComplete)] { onComplete({}); });
    }
    std::shared_ptr<sdk::BannerView> createBannerView(const std::string&, sdk::AdSize, sdk::AdPosition) override { return nullptr; }
    sdk::AdSize currentOrientationAnchoredAdaptiveBannerSize(int) override { return sdk::AdSize::Banner(); }
    void loadInterstitial(const std::string&, const sdk::AdRequest&, sdk::AdLoadCallback<sdk::InterstitialAd>) override {}
    void loadAppOpen(const std::string&, ScreenOrientation, const sdk::AdRequest&, sdk::AdLoadCallback<sdk::AppOpenAd>) override {}
    void loadRewarded(const std::string&, const sdk::AdRequest&, sdk::AdLoadCallback<sdk::RewardedAd>) override {}
    void loadRewardedInterstitial(const std::string&, const sdk::AdRequest&, sdk::AdLoadCallback<sdk::RewardedInterstitialAd>) override {}

private:
    FakeSdks& sdks_;
};

class FakeRemote final : public sdk::RemoteConfig {
public:
    explicit FakeRemote(FakeSdks& sdks) : sdks_(sdks) {}
    void checkAndFixDependencies(std::function<void(sdk::DependencyStatus)> onChecked) override {
        sdks_.record("remote.dependencies");
        // The status is captured now, so a later change to the script affects only later checks.
        sdks_.later([onChecked = std::move(onChecked), status = sdks_.script.dependencies] { onChecked(status); });
    }
    // Replaces the whole earlier set. The map sorts its keys, so defaultsOrder separately keeps
    // the order in which they were given. A value is taken as bool or else as a 32-bit integer;
    // std::get throws for another type.
    void setDefaults(const sdk::RemoteDefaults& defaults, std::function<void()> onDone) override {
        sdks_.record("remote.defaults");
        sdks_.registeredDefaults.clear();
        sdks_.defaultsOrder.clear();
        for (const auto& [key, v] : defaults.entries()) {
            sdks_.defaultsOrder.push_back(key);
            sdks_.registeredDefaults[key] = std::holds_alternative<bool>(v) ? nlohmann::json(std::get<bool>(v))
                                                                            : nlohmann::json(std::get<std::int32_t>(v));
        }
        sdks_.later(std::move(onDone));
    }
    // The expiration is only recorded, as in "remote.fetch(3600)", and causes no caching. A
    // successful fetch stages the script's values at once, before its callback runs; a failed one
    // leaves those staged earlier in place.
    void fetch(std::chrono::seconds cacheExpiration, std::function<void(const sdk::FetchResult&)> onDone) override {
        sdks_.record("remote.fetch(" + std::to_string(cacheExpiration.count()) + ")");
        if (sdks_.script.fetch == sdk::FetchStatus::Succeeded) sdks_.fetched();
        sdk::FetchResult result;
        result.status = sdks_.script.fetch;
        sdks_.later([onDone = std::move(onDone), result] { onDone(result); });
    }
    void activate(std::function<void(bool, std::optional<sdk::ActivateError>)> onDone) override {
        sdks_.record("remote.activate");
        std::optional<sdk::ActivateError> error;
        if (sdks_.script.activateError) error = sdk::ActivateError{*sdks_.script.activateError};
        // Values become active during this call, so getValue() can return them before onDone has
        // run. With activateError set, nothing is activated and onDone gets false together with
        // the error.
        sdks_.activateFetched(!error);
        sdks_.later([onDone = std::move(onDone), error] { onDone(!error, error); });
    }
    sdk::RemoteValue getValue(const std::string& key) const override { return sdks_.value(key); }

private:
    FakeSdks& sdks_;
};

// Shares the back end's mutex, so events can be logged from several threads while other calls are
// being recorded.
class FakeAnalytics final : public sdk::Analytics {
public:
    explicit FakeAnalytics(FakeSdks& sdks, std::mutex& mutex) : sdks_(sdks), mutex_(mutex) {}
    void logEvent(const std::string& name) override {
        std::lock_guard lock(mutex_);
        // Throws before the push, so a refused event leaves no entry; the lock guard releases the
        // mutex on the way out. The overload with a parameter doesn't check failingEvent.
        if (name == sdks_.script.failingEvent) throw std::runtime_error("the analytics client refused '" + name + "'");
        sdks_.events.push_back(name);
    }
    void logEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override {
        std::lock_guard lock(mutex_);
        sdks_.events.push_back(name + " " + parameterName + " " + parameterValue);
    }

private:
    FakeSdks& sdks_;
    std::mutex& mutex_;
};

class FakeReview final : public sdk::StoreReview {
public:
    std::shared_ptr<sdk::ReviewManager> createReviewManager() override { return nullptr; }
};

class FakeNativeClass final : public sdk::NativeClass {
public:
    explicit FakeNativeClass(FakeSdks& sdks) : sdks_(sdks) {}
    const std::string& name() const override { return name_; }
    // Reports success for whatever method is named; the recorded text is the only effect.
    bool callStatic(const std::string& method) override {
        sdks_.record("native.QualityControl." + method);
        return true;
    }

private:
    FakeSdks& sdks_;
    std::string name_ = "QualityControl";
};

class FakeNative final : public sdk::NativeBridge {
public:
    explicit FakeNative(FakeSdks& sdks) : qualityControl_(std::make_shared<FakeNativeClass>(sdks)) {}
    std::shared_ptr<sdk::NativeClass> findClass(const std::string& name) override {
        // Each lookup of this name returns the same object, and other names give null.
        return name == "QualityControl" ? qualityControl_ : nullptr;
    }

private:
    std::shared_ptr<FakeNativeClass> qualityControl_;
};

}  // namespace

// Holds the parts by value, so the references returned by ads(), consent() and the others stay
// valid as long as the back end.
struct FakeSdks::Parts {
    Parts(FakeSdks& sdks, std::mutex& mutex)
        : consent(sdks), ads(sdks), remote(sdks), analytics(sdks, mutex), native(sdks) {}
    FakeConsent consent;
    FakeAds ads;
    FakeRemote remote;
    FakeAnalytics analytics;
    FakeReview review;
    FakeNative native;
};

// parts_ is declared before mutex_ and pending_, so it is built while they don't exist yet. The
// part constructors may therefore only store the references they get, not record or queue. The
// body reads `script` because `s` has been moved from.
FakeSdks::FakeSdks(Engine& engine, FakeScript s)
    : script(std::move(s)), time_(engine.time()), parts_(std::make_unique<Parts>(*this, mutex_)) {
    if (script.worker) {
        delivery_ = std::make_unique<sdk::WorkerDelivery>();
    } else {
        delivery_ = std::make_unique<sdk::MainThreadDelivery>(engine.mainThread());
    }
}

// Defined here, where Parts is complete, because the unique_ptr must be able to delete it.
FakeSdks::~FakeSdks() = default;

sdk::Ads& FakeSdks::ads() { return parts_->ads; }
sdk::Consent& FakeSdks::consent() { return parts_->consent; }
sdk::RemoteConfig& FakeSdks::remoteConfig() { return parts_->remote; }
sdk::Analytics& FakeSdks::analytics() { return parts_->analytics; }
sdk::StoreReview& FakeSdks::storeReview() { return parts_->review; }
sdk::NativeBridge& FakeSdks::nativeBridge() { return parts_->native; }

// Matches the full recorded text, arguments included: "remote.fetch" doesn't count
// "remote.fetch(3600)".
int FakeSdks::count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what ? 1 : 0;
    return n;
}

long long FakeSdks::frameOf(const std::string& what) const {
    for (const auto& c : calls) {
        if (c.what == what) return c.frame;
    }
    return -1;
}

void FakeSdks::record(std::string what) {
    std::lock_guard lock(mutex_);
    calls.push_back({std::move(what), static_cast<long long>(time_.frameCount())});
}

void FakeSdks::later(std::function<void()> answer) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(answer));
}

// Takes the queue under the lock but delivers after releasing it, since an answer may call
// record() or later(), which take the same mutex. Requests made by an answer go into the fresh
// queue and wait for the next frame end. On the main-thread queue, a consent update asked for in
// frame 10 is answered at the start of 11, and a form load made in that answer reaches its caller
// in 12.
void FakeSdks::frameEnded() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(pending_);
    }
    for (auto& answer : due) delivery_->deliver(std::move(answer));
}

sdk::RemoteValue FakeSdks::value(const std::string& key) {
    std::lock_guard lock(mutex_);
    // An activated value wins even when it equals or contradicts the default: default true with
    // activated false yields "false" from Remote.
    if (auto it = active_.find(key); it != active_.end()) return {text(it->second), sdk::ValueSource::Remote};
    if (auto it = registeredDefaults.find(key); it != registeredDefaults.end()) {
        return {text(it->second), sdk::ValueSource::Default};
    }
    return {};
}

void FakeSdks::activateFetched(bool ok) {
    if (!ok) return;
    std::lock_guard lock(mutex_);
    // Merges key by key: active {a:1, b:2} with fetched {b:3} gives {a:1, b:3}. Keys missing from
    // the latest fetch keep their old value, and with nothing fetched the active set is unchanged.
    for (const auto& [k, v] : fetched_) active_[k] = v;
}

}  // namespace mr::services::test
