#pragma once
// What `until` can wait for in the SDK sandbox: a value of the sandbox state reaching a number or
// equalling a value, an analytics event being stored, the remote fetch being done. A remote fetch
// over HTTP completes in real time while the driver's frame clock runs ahead, so waiting on it
// holds the frames (and waits in real time) while the fetch is under way.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::drive {

struct UntilCondition {
    std::function<bool()> holds;
    // True while the next frame must wait for something in real time.
    std::function<bool()> waitsInRealTime = [] { return false; };
};

// The keys these conditions take: "sandbox" (a dotted path into `sandbox {"state": true}`, e.g.
// "interstitial.loads") with "at_least" (a number) or "equals" (any value); "analytics" (an event
// name, stored after the command starts); "remote": "done".
const std::vector<std::string>& sandboxUntilKeys();
// The condition the request names, counting it in `given`; nullopt when it names none of these.
std::optional<UntilCondition> sandboxUntil(Engine& engine, const nlohmann::json& request, int& given);

}  // namespace mr::drive
