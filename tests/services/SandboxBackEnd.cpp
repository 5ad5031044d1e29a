/*
 * Creates the sandbox back end for a rig and turns what the sandbox has seen into plain records.
 * installSandbox builds the platform through sandboxBackEnd, hands it to the engine and returns
 * the sandbox inside it. When an event name is to fail, a forwarding platform is wrapped around
 * the sandbox and only its analytics differ. recordOf takes a snapshot, so calls made later need a
 * new record.
 */
#include "tests/services/SandboxBackEnd.h"

#include "sdk/sandbox/SandboxPlatform.h"

#include <stdexcept>

namespace mr::services::test {

namespace {

// Passes events on to another analytics client, except those whose name equals the refused one
// exactly.
class RefusingAnalytics final : public sdk::Analytics {
public:
    RefusingAnalytics(sdk::Analytics& inner, std::string refused) : inner_(inner), refused_(std::move(refused)) {}
    void logEvent(const std::string& name) override {
        // The check comes before forwarding, so a refused event never reaches the sandbox and is
        // absent from the recorded events.
        refuse(name);
        inner_.logEvent(name);
    }
    void logEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override {
        refuse(name);
        inner_.logEvent(name, parameterName, parameterValue);
    }

private:
    void refuse(const std::string& name) const {
        if (name == refused_) throw std::runtime_error("the analytics client refused '" + name + "'");
    }
    sdk::Analytics& inner_;
    std::string refused_;
};

// The sandbox with the refusing client in front of its analytics.
class RefusingPlatform final : public sdk::Platform {
public:
    // Reads analytics through the member inner_, since the parameter of the same purpose is
    // already empty after the move.
    RefusingPlatform(std::unique_ptr<sdk::SandboxPlatform> inner, const std::string& refused)
        : inner_(std::move(inner)), analytics_(inner_->analytics(), refused) {}
    const char* backendName() const override { return inner_->backendName(); }
    sdk::CallbackThread callbackThread() const override { return inner_->callbackThread(); }
    sdk::Ads& ads() override { return inner_->ads(); }
    sdk::Consent& consent() override { return inner_->consent(); }
    sdk::RemoteConfig& remoteConfig() override { return inner_->remoteConfig(); }
    sdk::Analytics& analytics() override { return analytics_; }
    sdk::StoreReview& storeReview() override { return inner_->storeReview(); }
    sdk::NativeBridge& nativeBridge() override { return inner_->nativeBridge(); }
    void frameEnded() override { inner_->frameEnded(); }

private:
    // Must stay declared before analytics_: members are initialised in this order, and analytics_
    // keeps a reference to a client obtained from inner_.
    std::unique_ptr<sdk::SandboxPlatform> inner_;
    RefusingAnalytics analytics_;
};

nlohmann::json boxed(const sdk::BoxedValue& value) {
    // The generic lambda lets each alternative of the variant pick its own JSON conversion, so a
    // number stays a number and text stays text.
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace

sdk::Scenario answeredAtOnce() {
    sdk::Scenario s = sdk::Scenario::defaults();
    s.ads.init.latency = 0;
    s.ads.banner.latency = 0;
    // Full-screen formats each carry their own latency, so they are cleared one by one.
    for (sdk::AdFormat format : sdk::kAllFullScreenFormats) s.ads.of(format).latency = 0;
    s.consent.latency = 0;
    s.remote.latency = 0;
    s.review.latency = 0;
    return s;
}

int SdkRecord::count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what ? 1 : 0;
    return n;
}

long long SdkRecord::frameOf(const std::string& what) const {
    for (const auto& c : calls) {
        if (c.what == what) return c.frame;
    }
    return -1;
}

SdkRecord recordOf(const sdk::Sandbox& sandbox) {
    SdkRecord record;
    record.calls = sandbox.calls();
    for (const sdk::StoredEvent& e : sandbox.analyticsSince(0)) {
        // An event "score" with parameter "points" and value "10" becomes "score points 10".
        // Without a parameter only the name is kept, and a missing value leaves a trailing space.
        record.events.push_back(e.param ? e.name + " " + *e.param + " " + e.value.value_or("") : e.name);
    }
    const sdk::RemoteDefaults defaults = sandbox.remoteDefaults();
    for (const auto& [key, value] : defaults.entries()) {
        // The map sorts by key, so the order of registration has to be kept in a separate list.
        record.defaultsOrder.push_back(key);
        record.registeredDefaults[key] = boxed(value);
    }
    return record;
}

std::unique_ptr<sdk::Platform> sandboxBackEnd(Engine& engine, sdk::Scenario scenario, const std::string& failingEvent,
                                              sdk::Sandbox*& sandbox) {
    sdk::SandboxOptions options;
    options.scenario = std::move(scenario);
    auto platform = std::make_unique<sdk::SandboxPlatform>(engine, std::move(options));
    // Taken before platform is moved away; moving the unique_ptr does not relocate the object, so
    // the pointer stays good while the platform lives.
    sandbox = &platform->sandbox();
    if (failingEvent.empty()) return platform;
    return std::make_unique<RefusingPlatform>(std::move(platform), failingEvent);
}

sdk::Sandbox& installSandbox(Engine& engine, sdk::Scenario scenario, const std::string& failingEvent) {
    sdk::Sandbox* sandbox = nullptr;
    sdk::installPlatform(engine, sandboxBackEnd(engine, std::move(scenario), failingEvent, sandbox));
    return *sandbox;
}

}  // namespace mr::services::test
