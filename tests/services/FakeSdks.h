#pragma once
// A scripted back end for the services layer's outside SDKs. Every asynchronous call is answered
// as the script says at the next frame's input phase (before the components' Update), on the
// main thread or, with `worker`, on a worker thread that the frame waits for. Calls and events
// are recorded with the frame they happened in.
#include "engine/core/Time.h"
#include "services/OutsideSdks.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mr::services::test {

struct FakeScript {
    bool worker = false;
    // Consent.
    std::optional<std::string> updateError;
    bool formAvailable = false;
    std::optional<std::string> formError;
    ConsentStatus status = ConsentStatus::NotRequired;
    std::optional<std::string> showError;
    // Ads: whether the SDK answers its start.
    bool adsAnswer = true;
    // Remote configuration.
    bool dependencies = true;
    std::string dependencyStatus = "Available";
    FetchOutcome fetch = FetchOutcome::Succeeded;
    std::optional<std::string> activateError;
    std::map<std::string, nlohmann::json> values;  // served by a successful fetch
};

struct Call {
    std::string what;
    long long frame;
};

class FakeSdks final : public OutsideSdks {
public:
    explicit FakeSdks(const Time& time) : time_(time) {}

    FakeScript script;
    std::vector<Call> calls;  // in order
    std::vector<std::string> events;  // "name" or "name param value"
    std::map<std::string, nlohmann::json> registeredDefaults;
    std::vector<std::string> defaultsOrder;
    bool activated = false;

    int count(const std::string& what) const;
    // The frame of the first call named `what`, or -1.
    long long frameOf(const std::string& what) const;

    void beforeUpdate() override;

    void requestConsentInfoUpdate(bool tagForUnderAgeOfConsent, std::function<void(std::optional<ConsentError>)> done) override;
    bool isConsentFormAvailable() override { return script.formAvailable; }
    void loadConsentForm(std::function<void(ConsentFormHandle, std::optional<ConsentError>)> done) override;
    ConsentStatus consentStatus() override { return script.status; }
    void showConsentForm(const ConsentFormHandle& form, std::function<void(std::optional<ConsentError>)> dismissed) override;
    void initializeAds(std::function<void()> done) override;
    void callNativeStatic(const std::string& className, const std::string& method) override;
    void checkAndFixDependencies(std::function<void(bool, std::string)> done) override;
    void setDefaults(const RemoteDefaults& defaults, std::function<void()> done) override;
    void fetch(std::int64_t cacheExpirySeconds, std::function<void(FetchOutcome)> done) override;
    void activate(std::function<void(std::optional<std::string>)> done) override;
    bool remoteBool(const std::string& key) override;
    std::int64_t remoteLong(const std::string& key) override;
    double remoteDouble(const std::string& key) override;
    std::string remoteString(const std::string& key) override;
    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override;

    // Answers everything asked for before the current frame.
    void deliver();

private:
    void record(std::string what);
    void later(std::function<void()> answer);
    nlohmann::json value(const std::string& key);

    const Time& time_;
    std::mutex mutex_;
    struct Pending {
        long long frame;
        std::function<void()> answer;
    };
    std::vector<Pending> pending_;
    std::map<std::string, nlohmann::json> fetched_;
    std::map<std::string, nlohmann::json> active_;
};

}  // namespace mr::services::test
