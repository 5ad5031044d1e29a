/*
 * Records each call made to a manager port as a line of text, together with any callbacks it was
 * handed. The spies never run those callbacks themselves; they stay in the record for a test to
 * invoke. Each spy owns its own record, so order is known within one spy but not between two.
 */
#include "tests/services/PortSpies.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr::services::test {

void SpyRecord::add(std::string call, std::vector<std::function<void()>> handed) {
    calls.push_back(std::move(call));
    // Callbacks are flattened into one list and empty ones are kept, so positions stay
    // predictable: a second showRewardedVideoAds call puts its completed callback at index 2 and
    // its failed one at index 3.
    for (auto& c : handed) callbacks.push_back(std::move(c));
}

void SpyBanners::ShowBanner(AdSize size, AdPosition position, bool overRide) {
    record.add("ShowBanner " + std::to_string(size.width) + "x" + std::to_string(size.height) + " at " +
               std::to_string(static_cast<int>(position)) + (overRide ? " overriding" : ""));
}

void SpyBanners::showBigBanner(AdPosition position) {
    record.add("showBigBanner at " + std::to_string(static_cast<int>(position)));
}

bool SpyInterestitials::ShowInterestitial(std::function<void()> closed) {
    record.add("ShowInterestitial", {std::move(closed)});
    return false;
}

void SpyRewardedVideo::showRewardedVideoAds(std::function<void()> completed, std::function<void()> failed) {
    record.add("showRewardedVideoAds", {std::move(completed), std::move(failed)});
}

void SpyRewardedInterestitial::showRewardedIntertitial(std::function<void()> completed,
                                                       std::function<void()> notCompleted,
                                                       std::function<void()> failed) {
    record.add("showRewardedIntertitial", {std::move(completed), std::move(notCompleted), std::move(failed)});
}

void registerPortSpies(Engine& engine) {
    TypeRegistry& types = engine.types();
    // Finding SpyBanners stands for all five types, which makes a repeated call on the same engine
    // harmless.
    if (types.find("SpyBanners")) return;
    types.add<SpyBanners>("SpyBanners");
    types.add<SpyInterestitials>("SpyInterestitials");
    types.add<SpyRewardedVideo>("SpyRewardedVideo");
    types.add<SpyRewardedInterestitial>("SpyRewardedInterestitial");
    types.add<SpyReview>("SpyReview");
}

const char* portSpiesObject() {
    // The type names must match those given to registerPortSpies.
    return R"({"name": "Spies", "components": [{"type": "SpyBanners"}, {"type": "SpyInterestitials"},
      {"type": "SpyRewardedVideo"}, {"type": "SpyRewardedInterestitial"},
      {"type": "SpyReview", "fields": {"EnableInAppReview": true}}]})";
}

}  // namespace mr::services::test
