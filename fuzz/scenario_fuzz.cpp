// libFuzzer target for the SDK sandbox's scenario files: any bytes merged over the shipped
// scenario must be taken or refused with a message, never crash. Built and run by
// scripts/fuzz-scenes.sh scenario.
#include "engine/reflect/JsonLimits.h"
#include "sdk/sandbox/Scenario.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto parsed = mr::parseJsonText(text, error);
    if (!parsed) return 0;
    mr::sdk::Scenario scenario = mr::sdk::Scenario::defaults();
    const std::string before = mr::sdk::toJson(scenario).dump();
    if (!mr::sdk::mergeScenario(scenario, *parsed, error)) {
        // A refusal names what was wrong and changes nothing.
        if (error.empty() || mr::sdk::toJson(scenario).dump() != before) std::abort();
        return 0;
    }
    // What was taken reads back and merges again to the same scenario.
    mr::sdk::Scenario again = mr::sdk::Scenario::defaults();
    if (!mr::sdk::mergeScenario(again, mr::sdk::toJson(scenario), error) || mr::sdk::toJson(again) != mr::sdk::toJson(scenario)) {
        std::abort();
    }
    return 0;
}
