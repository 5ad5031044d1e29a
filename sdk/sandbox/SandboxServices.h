/*
 * Declares the service objects that answer the app's SDK calls out of one shared Core. The
 * services keep no state of their own beyond the pointer to it, so several objects over the same
 * core see the same consent status, remote values and counters. Three free functions stand beside
 * them to end what the scenario leaves open: a consent form, a fetch or a review sheet.
 */
#pragma once
// The sandbox's consent, remote-configuration, analytics, store-review and native-bridge stand-ins.
#include "sdk/analytics/Analytics.h"
#include "sdk/consent/Consent.h"
#include "sdk/native/NativeBridge.h"
#include "sdk/remote/RemoteConfig.h"
#include "sdk/review/StoreReview.h"
#include "sdk/sandbox/SandboxCore.h"

#include <memory>

namespace mr::sdk {

// An update has to complete before loadForm() can succeed, because form availability starts out
// false and is set by the update.
class SandboxConsent final : public Consent {
public:
    explicit SandboxConsent(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  std::function<void(std::optional<FormError>)> onUpdated) override;
    bool isConsentFormAvailable() const override;
    ConsentStatus consentStatus() const override;
    void loadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) override;

private:
    std::shared_ptr<Core> core_;
};

// Closes the consent form on screen: `error` empty for a normal dismissal.
bool dismissConsentForm(Core& core, const std::optional<std::string>& error);

// Values pass through two stages: fetch() stores them and activate() makes them visible to
// getValue(), which falls back to the defaults.
class SandboxRemoteConfig final : public RemoteConfig {
public:
    explicit SandboxRemoteConfig(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    void checkAndFixDependencies(std::function<void(DependencyStatus)> onChecked) override;
    void setDefaults(const RemoteDefaults& defaults, std::function<void()> onDone) override;
    void fetch(std::chrono::seconds cacheExpiration, std::function<void(const FetchResult&)> onDone) override;
    void activate(std::function<void(bool activated, std::optional<ActivateError> error)> onDone) override;
    RemoteValue getValue(const std::string& key) const override;

private:
    std::shared_ptr<Core> core_;
};

// Ends the fetch that waits for the driver.
bool completeWaitingFetch(Core& core, FetchStatus status, const std::string& reason);

// Writes to the core's event store during the call, with no latency; an event with an empty name
// is dropped with a warning.
class SandboxAnalytics final : public Analytics {
public:
    explicit SandboxAnalytics(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override;

private:
    void store(const std::string& name, const std::optional<std::string>& param, const std::optional<std::string>& value);
    std::shared_ptr<Core> core_;
};

// The managers it creates hold the core weakly and may outlive it.
class SandboxStoreReview final : public StoreReview {
public:
    explicit SandboxStoreReview(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    std::shared_ptr<ReviewManager> createReviewManager() override;

private:
    std::shared_ptr<Core> core_;
};

// Ends the review sheet on screen and completes its launch operation; false when none is shown.
bool closeReviewSheet(Core& core);

// Knows a single class name and records the calls made on it without running native code.
class SandboxNativeBridge final : public NativeBridge {
public:
    explicit SandboxNativeBridge(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    std::shared_ptr<NativeClass> findClass(const std::string& name) override;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace mr::sdk
