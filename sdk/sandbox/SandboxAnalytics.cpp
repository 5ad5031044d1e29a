#include "sdk/sandbox/SandboxAnalytics.h"

#include "engine/core/Engine.h"

#include <thread>

namespace mr::sdk {

void SandboxAnalytics::logEvent(const std::string& name) { store(name, std::nullopt, std::nullopt); }

void SandboxAnalytics::logEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) {
    store(name, parameterName, parameterValue);
}

void SandboxAnalytics::store(const std::string& name, const std::optional<std::string>& param, const std::optional<std::string>& value) {
    if (name.empty()) {
        core_->engine.log().warning("Analytics: an event without a name is dropped");
        return;
    }
    UtcTime at;
    EventContext context;
    {
        std::lock_guard lock(core_->mutex);
        at = std::this_thread::get_id() == core_->mainThread ? core_->engine.time().utcNow() : core_->utcNow;
        context = core_->contextNow();
    }
    // A store that cannot take the event keeps it in memory and says so once (the notice), not
    // once per event.
    core_->events->append(at, name, param, value, context);
    if (auto notice = core_->events->takeNotice()) core_->engine.log().warning("Analytics: " + *notice);
}

}  // namespace mr::sdk
