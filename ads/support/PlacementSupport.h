#pragma once
// What the placement managers share: the ads SDK of the engine, the facade, the facade's log,
// "True"/"False" for log lines. SDK callbacks reach the frame loop through the main-thread
// queue's callbackOnMainThread.
#include "engine/core/Engine.h"
#include "engine/core/WeakRef.h"
#include "sdk/ads/Ads.h"
#include "services/SdkTypes.h"
#include "services/VornUtility.h"

#include <functional>
#include <string_view>
#include <utility>

namespace mr::ads {

// The engine's ads SDK, or null when no SDK back end is installed (nothing loads then).
sdk::Ads* adsSdk(const Engine& engine);

// The facade, or null when the scene has none.
services::VornUtility* facade(Engine& engine);

// "Vorn: " + msg through the facade's log switch; nothing without a facade.
void placementLog(Engine& engine, std::string_view msg);

// An analytics event through the facade's simple-event call; nothing without a facade.
void placementEvent(Engine& engine, const std::string& eventName);

// How booleans appear in the layer's log lines.
inline const char* boolText(bool value) { return value ? "True" : "False"; }

}  // namespace mr::ads
