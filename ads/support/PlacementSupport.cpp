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

sdk::AdSize toSdkSize(const services::AdSize& size, ScreenOrientation orientation) {
    if (size.adaptive) return sdk::AdSize::AnchoredAdaptive(size.width, orientation);
    return sdk::AdSize{sdk::AdSize::Type::Fixed, size.width, size.height};
}

services::AdSize fromSdkSize(const sdk::AdSize& size) {
    return services::AdSize{size.width, size.height, size.adaptive()};
}

sdk::AdPosition toSdkPosition(services::AdPosition position) {
    if (std::optional<sdk::AdPosition> p = sdk::adPositionFromInt(position)) return *p;
    return sdk::AdPosition::Bottom;
}

}  // namespace mr::ads
