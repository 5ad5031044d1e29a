#pragma once
// The outside SDKs' types as the services layer names them, and the seam through which it calls
// those SDKs (OutsideSdks). The seam keeps the layer's code in the shape of the real SDK calls
// while the back ends (sdk/) stay replaceable.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mr::services {

// ---- Ads ----
struct AdSize {
    std::int32_t width = 320;   // -1: full width (adaptive)
    std::int32_t height = 50;
    bool adaptive = false;
    bool operator==(const AdSize&) const = default;
};
inline AdSize standardBannerSize() { return {}; }
// Anchor position: 0 top, 1 bottom, 2 top-left, 3 top-right, 4 bottom-left, 5 bottom-right, 6 centre.
using AdPosition = std::int32_t;
inline constexpr AdPosition kTopPosition = 0;
inline constexpr AdPosition kBottomPosition = 1;

// ---- Consent ----
struct ConsentError {
    std::string Message;
};
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
// A loaded consent form, as the consent SDK hands it over (opaque to the layer).
using ConsentFormHandle = std::shared_ptr<void>;

}  // namespace mr::services
