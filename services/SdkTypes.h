#pragma once
// The outside SDKs' value types as the services layer and the game name them.
#include "sdk/ads/AdTypes.h"
#include "sdk/consent/Consent.h"
#include "sdk/remote/RemoteDefaults.h"

#include <functional>

namespace mr::services {

using AdSize = sdk::AdSize;
using AdPosition = sdk::AdPosition;
// The size and position the game starts the layer with.
inline AdSize standardBannerSize() { return AdSize::Banner(); }
inline constexpr AdPosition kTopPosition = AdPosition::Top;
inline constexpr AdPosition kBottomPosition = AdPosition::Bottom;

// The remote-configuration defaults: text keys to boxed values, in registration order.
using RemoteDefaults = sdk::RemoteDefaults;
// What the game hands to setCustomRemoteValues: adds its own keys to the defaults in place.
using CustomRemoteValuesFunction = std::function<void(RemoteDefaults&)>;

}  // namespace mr::services
