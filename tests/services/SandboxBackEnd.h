#pragma once
// The SDK back end of the services and placement rigs: the sandbox, with every SDK answering at
// the end of the frame it is asked in, and what the app asked of it and sent to it read back in
// the shapes the tests compare.
#include "sdk/core/Platform.h"
#include "sdk/sandbox/Sandbox.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::services::test {

// The shipped scenario with no latency anywhere: an answer arrives at the end of the frame its
// request was made in, and a callback handed to the main-thread queue runs in the next.
sdk::Scenario answeredAtOnce();

struct SdkRecord {
    std::vector<sdk::SdkCall> calls;  // in order
    std::vector<std::string> events;  // "name" or "name param value"
    // The remote defaults registered last, in their order and by key.
    std::vector<std::string> defaultsOrder;
    std::map<std::string, nlohmann::json> registeredDefaults;

    int count(const std::string& what) const;
    // The frame of the first call named `what`, or -1.
    long long frameOf(const std::string& what) const;
};
SdkRecord recordOf(const sdk::Sandbox& sandbox);

// A sandbox back end running `scenario`. With `failingEvent`, an analytics client in front of it
// throws when asked to log that event, as a broken client might: no scenario makes the sandbox
// throw, so this one spy stays. `sandbox` gets the sandbox behind it.
std::unique_ptr<sdk::Platform> sandboxBackEnd(Engine& engine, sdk::Scenario scenario, const std::string& failingEvent,
                                              sdk::Sandbox*& sandbox);
// Installs one into `engine`.
sdk::Sandbox& installSandbox(Engine& engine, sdk::Scenario scenario, const std::string& failingEvent = {});

}  // namespace mr::services::test
