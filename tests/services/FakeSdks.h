#pragma once
// A scripted SDK back end for the facade's tests. Every asynchronous call is answered as the
// script says at the end of the frame it was made in, handed over as the sandbox hands its
// callbacks: to the main-thread queue (run at the start of the next frame) or, with `worker`, on
// a worker thread that the frame waits for. Calls are recorded with the frame they were made in.
#include "engine/core/Time.h"
#include "sdk/core/Platform.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::services::test {

struct FakeScript {
    bool worker = false;
    // Consent.
    std::optional<std::string> updateError;
    bool formAvailable = false;
    std::optional<std::string> formError;
    sdk::ConsentStatus status = sdk::ConsentStatus::NotRequired;
    std::optional<std::string> showError;
    // Ads: whether the SDK answers its start.
    bool adsAnswer = true;
    // Remote configuration.
    sdk::DependencyStatus dependencies = sdk::DependencyStatus::Available;
    sdk::FetchStatus fetch = sdk::FetchStatus::Succeeded;
    std::optional<std::string> activateError;
    std::map<std::string, nlohmann::json> values;  // served by a successful fetch
    // Analytics: logging an event of this name throws, as a broken client might.
    std::string failingEvent;
};

struct Call {
    std::string what;
    long long frame;
};

class FakeSdks final : public sdk::Platform {
public:
    FakeSdks(Engine& engine, FakeScript script);
    ~FakeSdks() override;

    FakeScript script;
    std::vector<Call> calls;          // in order
    std::vector<std::string> events;  // "name" or "name param value"
    std::map<std::string, nlohmann::json> registeredDefaults;
    std::vector<std::string> defaultsOrder;

    int count(const std::string& what) const;
    // The frame of the first call named `what`, or -1.
    long long frameOf(const std::string& what) const;

    const char* backendName() const override { return "fake"; }
    sdk::CallbackThread callbackThread() const override { return delivery_->thread(); }
    sdk::Ads& ads() override;
    sdk::Consent& consent() override;
    sdk::RemoteConfig& remoteConfig() override;
    sdk::Analytics& analytics() override;
    sdk::StoreReview& storeReview() override;
    sdk::NativeBridge& nativeBridge() override;
    void frameEnded() override;

    // For the parts: record a call, answer it at the end of the frame.
    void record(std::string what);
    void later(std::function<void()> answer);
    // What the client holds for `key`: the activated value, else the default, else nothing.
    sdk::RemoteValue value(const std::string& key);
    void activateFetched(bool ok);
    void fetched() { fetched_ = script.values; }

private:
    struct Parts;

    const Time& time_;
    std::unique_ptr<sdk::CallbackDelivery> delivery_;
    std::unique_ptr<Parts> parts_;
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::map<std::string, nlohmann::json> fetched_;
    std::map<std::string, nlohmann::json> active_;
};

}  // namespace mr::services::test
