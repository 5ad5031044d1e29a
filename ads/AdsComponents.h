#pragma once
// Registers the ad placement managers' component types with an engine.
namespace mr {
class Engine;
}

namespace mr::ads {
void registerAdsComponents(Engine& engine);
}  // namespace mr::ads
