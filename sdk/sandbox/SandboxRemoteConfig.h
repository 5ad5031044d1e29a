#pragma once
// The sandbox's remote-configuration stand-in: dependency check, defaults, fetches (from the
// scenario, a file or an endpoint, through the on-disk cache) and activation.
#include "sdk/remote/RemoteConfig.h"
#include "sdk/sandbox/SandboxCore.h"

#include <memory>

namespace mr::sdk {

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

}  // namespace mr::sdk
