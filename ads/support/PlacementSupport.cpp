/*
 * Looks up the platform and the facade anew on each call and keeps no pointer between calls, so
 * callers test the result for null, as the two forwarding helpers do themselves.
 */
#include "ads/support/PlacementSupport.h"

#include "sdk/core/Platform.h"

namespace mr::ads {

sdk::Ads* adsSdk(const Engine& engine) {
    sdk::Platform* platform = sdk::platformOf(engine);
    return platform ? &platform->ads() : nullptr;
}

services::VornUtility* facade(Engine& engine) { return services::VornUtility::Instance(engine); }

void placementLog(Engine& engine, std::string_view msg) {
    if (services::VornUtility* f = facade(engine)) f->log(msg);
}

void placementEvent(Engine& engine, const std::string& eventName) {
    if (services::VornUtility* f = facade(engine)) f->logSimpleEvent(eventName);
}

}  // namespace mr::ads
