#pragma once
// Remote configuration and analytics for the services layer: checks the remote client's
// dependencies, registers the layer's remote keys with their defaults, fetches and activates the
// remote values once per start and writes them into the facade and the managers, offers typed
// getters for any key, and sends analytics events behind two gates. A plain object, one per
// engine (kept in the engine's slots, not a frame module: the frame has nothing for it to do),
// created on first use; the engine's static class "VornFirebase" shows its state.
#include "sdk/core/Platform.h"
#include "services/SdkTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace mr {
class Engine;
}

namespace mr::services {

class VornUtility;

class VornFirebase final {
public:
    // Values fetched less than this long ago are served from the client's cache.
    static constexpr std::int64_t kFetchCacheExpirySeconds = 12 * 60 * 60;

    explicit VornFirebase(Engine& engine);

    // The engine's single VornFirebase, created on first use (on the main thread).
    static VornFirebase& Instance(Engine& engine);

    // Starts the chain: dependency check, defaults, fetch, activate, FetchComplete. Returns at once.
    void InitializeFirebase();
    bool canUseFirebase() const { return _FirebaseOkToUse.load(); }
    // For tests and the driver that set up a situation.
    void setFirebaseOkToUse(bool ok) { _FirebaseOkToUse.store(ok); }

    void logSimpleEvent(const std::string& eventName);
    void logParameterizedEvent(const std::string& eventName, const std::string& parameterName,
                               const std::string& parameterValue);

    std::int64_t getRemoteLong(const std::string& key, std::int64_t DefaultValue);
    bool getRemoteValuebool(const std::string& key, bool DefaultValue);
    double getValueDouble(const std::string& key, double DefaultValue);
    std::string getValueString(const std::string& key, const std::string& DefaultValue);

    void addCustomRemoteValuesToDefaults(const CustomRemoteValuesFunction& customRemoteValuesFuntion);

    // Applies the client's current values (whatever the fetch's outcome).
    void FetchComplete(const sdk::FetchResult& fetchTask);

    // The registered defaults; absent until the dependency check has succeeded.
    const std::optional<RemoteDefaults>& defaults() const { return defaults_; }

private:
    void onDependencies(sdk::DependencyStatus status);
    void buildDefaults(VornUtility& facade);
    void onDefaultsRegistered();
    void onFetched(const sdk::FetchResult& fetchTask);
    // The engine's SDK back end, or null.
    sdk::Platform* platform() const;
    void log(std::string_view msg);
    // A remote value read through `read` and logged through `print`; the default until ready.
    template <class V, class Read, class Print>
    V remoteValue(const std::string& key, V DefaultValue, Read read, Print print);
    // The analytics client when both gates are open, else null after the gate's line.
    sdk::Analytics* openAnalytics();
    void signalOpenAdStart();
    // An SDK callback that runs `step(*this, args...)` on the main thread, skipped once this
    // module is gone (the queue's callbackOnMainThread, guarded by alive_).
    template <class... Args, class Fn>
    std::function<void(Args...)> sdkCallback(const char* what, Fn step);

    Engine& engine_;
    std::optional<RemoteDefaults> defaults_;
    std::atomic<bool> _FirebaseOkToUse{false};
    // Guards work already posted to the main thread against this object's end.
    std::shared_ptr<VornFirebase*> alive_;
};

}  // namespace mr::services
