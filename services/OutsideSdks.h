#pragma once
// The operations the services layer uses of the outside SDKs (consent, ads start, native bridge,
// remote configuration, analytics), in the shape of the real SDK calls. One instance per engine,
// installed as an engine module (installOutsideSdks); the back end that runs them is the SDK
// stand-ins of sdk/. Completions may arrive on any thread; the layer hands its work back to the
// main thread itself.
#include "engine/core/EngineModule.h"
#include "services/RemoteDefaults.h"
#include "services/SdkTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mr {
class Engine;
}

namespace mr::services {

enum class FetchOutcome { Succeeded, Failed, Cancelled };

class OutsideSdks : public EngineModule {
public:
    // ---- Consent ----
    virtual void requestConsentInfoUpdate(bool tagForUnderAgeOfConsent,
                                          std::function<void(std::optional<ConsentError>)> done) = 0;
    virtual bool isConsentFormAvailable() = 0;
    virtual void loadConsentForm(std::function<void(ConsentFormHandle, std::optional<ConsentError>)> done) = 0;
    virtual ConsentStatus consentStatus() = 0;
    virtual void showConsentForm(const ConsentFormHandle& form, std::function<void(std::optional<ConsentError>)> dismissed) = 0;

    // ---- Ads SDK start (the initialisation status is not inspected) ----
    virtual void initializeAds(std::function<void()> done) = 0;

    // ---- Native bridge: a static method without arguments or result ----
    virtual void callNativeStatic(const std::string& className, const std::string& method) = 0;

    // ---- Remote configuration ----
    // `available` is true when every dependency is there; `statusName` names the status.
    virtual void checkAndFixDependencies(std::function<void(bool available, std::string statusName)> done) = 0;
    virtual void setDefaults(const RemoteDefaults& defaults, std::function<void()> done) = 0;
    virtual void fetch(std::int64_t cacheExpirySeconds, std::function<void(FetchOutcome)> done) = 0;
    // `error` is set when the activation raised one.
    virtual void activate(std::function<void(std::optional<std::string> error)> done) = 0;
    virtual bool remoteBool(const std::string& key) = 0;
    virtual std::int64_t remoteLong(const std::string& key) = 0;
    virtual double remoteDouble(const std::string& key) = 0;
    virtual std::string remoteString(const std::string& key) = 0;

    // ---- Analytics ----
    virtual void logEvent(const std::string& name) = 0;
    virtual void logEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) = 0;
};

// The engine's outside SDKs, or null when none are installed (then nothing answers the layer).
OutsideSdks* outsideSdks(Engine& engine);

}  // namespace mr::services
