#pragma once
// The sandbox's analytics stand-in: every event goes to the event store with its context.
#include "sdk/analytics/Analytics.h"
#include "sdk/sandbox/SandboxCore.h"

#include <memory>

namespace mr::sdk {

class SandboxAnalytics final : public Analytics {
public:
    explicit SandboxAnalytics(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override;

private:
    void store(const std::string& name, const std::optional<std::string>& param, const std::optional<std::string>& value);
    std::shared_ptr<Core> core_;
};

}  // namespace mr::sdk
