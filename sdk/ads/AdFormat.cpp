/*
 * Converts full-screen ad formats to names and back; the lookup compares against toString's own
 * results, so both directions share one set of names.
 */
#include "sdk/ads/FullScreenAds.h"

namespace mr::sdk {

const char* toString(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewardedInterstitial";
    case AdFormat::AppOpen: return "appOpen";
    }
    return "?";
}

std::optional<AdFormat> adFormatFromName(const std::string& name) {
    for (AdFormat f : kAllFullScreenFormats) {
        if (name == toString(f)) return f;
    }
    return std::nullopt;
}

}  // namespace mr::sdk
