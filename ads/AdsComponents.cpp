/*
 * Registers the six ad component types with an engine under their class names, once per engine: a
 * second call with the same engine finds the first name and returns.
 */
#include "ads/AdsComponents.h"

#include "ads/banner/VornBanners.h"
#include "ads/interstitial/VornInterestitials.h"
#include "ads/openad/VornOpenAds.h"
#include "ads/rewarded/RewardedInterPanel.h"
#include "ads/rewarded/VornRewardedInterestitial.h"
#include "ads/rewarded/VornRewardedVideo.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr::ads {

void registerAdsComponents(Engine& engine) {
    TypeRegistry& types = engine.types();
    // One name stands for the whole set, so a type added below is registered only where
    // VornInterestitials is still absent.
    if (types.find("VornInterestitials")) return;  // already registered with this engine
    types.add<VornInterestitials>("VornInterestitials");
    types.add<VornBanners>("VornBanners");
    types.add<VornOpenAds>("VornOpenAds");
    types.add<VornRewardedVideo>("VornRewardedVideo");
    types.add<VornRewardedInterestitial>("VornRewardedInterestitial");
    types.add<RewardedInterPanel>("RewardedInterPanel");
}

}  // namespace mr::ads
