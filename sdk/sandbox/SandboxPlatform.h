#pragma once
// The sandbox back end: every SDK answers as the scenario says, after latencies counted in real
// seconds of the frame clock, so runs repeat exactly. See docs/services.md.
#include "sdk/core/Platform.h"
#include "sdk/sandbox/Scenario.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mr {
class Engine;
}

namespace mr::sdk {

class Sandbox;

struct SandboxOptions {
    Scenario scenario = Scenario::defaults();
    // Where the remote values come from: empty for the scenario's, else a JSON file or an
    // http(s):// URL (see RemoteSource.h).
    std::string remoteConfigSource;
    // The data directory (remote-value cache, analytics store); empty keeps both in memory.
    std::filesystem::path dataDir;
    // Context stored with each analytics event: the app's version, and the level the game is on
    // (read on the main thread at each frame's end; none: 0).
    std::string appVersion;
    std::function<std::int32_t()> currentLevel;
};

class SandboxPlatform final : public Platform {
public:
    SandboxPlatform(Engine& engine, SandboxOptions options);
    ~SandboxPlatform() override;

    const char* backendName() const override { return "sandbox"; }
    CallbackThread callbackThread() const override;
    Ads& ads() override;
    Consent& consent() override;
    RemoteConfig& remoteConfig() override;
    Analytics& analytics() override;
    StoreReview& storeReview() override;
    NativeBridge& nativeBridge() override;
    void frameEnded() override;

    // What the driver's `sandbox` command, the window overlays and tests act on.
    Sandbox& sandbox() { return *sandbox_; }

private:
    std::unique_ptr<Sandbox> sandbox_;
};

// Installs the sandbox into `engine`.
SandboxPlatform& installSandboxPlatform(Engine& engine, SandboxOptions options);
// The sandbox installed in `engine`, or null (none, or another back end).
Sandbox* sandboxOf(const Engine& engine);

}  // namespace mr::sdk
