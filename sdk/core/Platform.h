#pragma once
// The outside SDKs the services layer talks to, behind one interface, and the engine module
// that owns the back end in use. The layer finds them through the engine:
//   if (sdk::Platform* p = sdk::platformOf(engine())) p->ads().initialize(...);
// Back ends: the sandbox (sdk/sandbox, scripted by a scenario) and the null one (nothing there:
// every request fails or comes back empty at once). Real bindings would be a third.
#include "engine/core/EngineModule.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/consent/Consent.h"
#include "sdk/core/CallbackDelivery.h"
#include "sdk/native/NativeBridge.h"
#include "sdk/remote/RemoteConfig.h"
#include "sdk/review/StoreReview.h"

#include <memory>

namespace mr {
class Engine;
}

namespace mr::sdk {

class Platform {
public:
    virtual ~Platform() = default;
    virtual const char* backendName() const = 0;
    // Which thread callbacks arrive on.
    virtual CallbackThread callbackThread() const = 0;

    virtual Ads& ads() = 0;
    virtual Consent& consent() = 0;
    virtual RemoteConfig& remoteConfig() = 0;
    virtual Analytics& analytics() = 0;
    virtual StoreReview& storeReview() = 0;
    virtual NativeBridge& nativeBridge() = 0;

    // Called by SdkModule at the end of every frame, on the main thread: back ends that simulate
    // time deliver what has become due.
    virtual void frameEnded() {}
};

// Named in the frame table, so the table shows where SDK answers enter the frame: at its end,
// after scene changes (the answers a back end posts to the main-thread queue run in the next
// frame's first step).
class SdkModule final : public EngineModule {
public:
    explicit SdkModule(std::unique_ptr<Platform> platform) : platform_(std::move(platform)) {}
    std::string_view name() const override { return "sdk"; }
    Platform& platform() { return *platform_; }
    void endFrame() override { platform_->frameEnded(); }

private:
    std::unique_ptr<Platform> platform_;
};

// The back end installed in `engine`, or null when none is.
Platform* platformOf(const Engine& engine);
// Installs `platform` (replacing none: a second install is refused with a log line).
Platform& installPlatform(Engine& engine, std::unique_ptr<Platform> platform);

}  // namespace mr::sdk
