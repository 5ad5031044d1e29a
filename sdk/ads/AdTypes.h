#pragma once
// Plain values of the ads SDK: sizes, positions, requests, errors, paid values and rewards.
#include "engine/core/Screen.h"
#include "engine/reflect/FieldCodec.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mr::sdk {

// Where a banner view sits on the screen; the integers are the ones the layer passes around.
enum class AdPosition : int { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
inline constexpr int kAdPositionCount = 7;
// The position for an integer 0..6, or nullopt.
std::optional<AdPosition> adPositionFromInt(int value);
const char* toString(AdPosition position);

// Screen pixels per density-independent pixel: the 720-pixel-wide screen is 360 wide.
inline constexpr int kPixelsPerDp = 2;

// A banner size in density-independent pixels. Adaptive sizes are asked for with the width
// marker kFullWidth and get their real width and height when a view is built with them.
struct AdSize {
    static constexpr int kFullWidth = -1;
    enum class Type { Fixed, AnchoredAdaptive };

    Type type = Type::Fixed;
    int width = 320;
    int height = 50;
    // For adaptive sizes: the orientation the size was asked for.
    ScreenOrientation orientation = ScreenOrientation::Portrait;

    static AdSize Banner() { return {Type::Fixed, 320, 50}; }
    static AdSize MediumRectangle() { return {Type::Fixed, 300, 250}; }
    // The anchored adaptive banner for `orientation` at `width` (kFullWidth: the screen's width).
    static AdSize AnchoredAdaptive(int width, ScreenOrientation orientation) {
        return {Type::AnchoredAdaptive, width, 0, orientation};
    }
    bool adaptive() const { return type == Type::AnchoredAdaptive; }
    bool operator==(const AdSize&) const = default;
};

// Parameters of one ad request; each request made gets a number, so a back end can tell them apart.
struct AdRequest {
    AdRequest();
    std::uint64_t serial = 0;
};

// An error of a load or a show. `message` is what the layer logs.
struct AdError {
    int code = 0;
    std::string message;
    std::string domain = "sandbox";
};

// Revenue reported for an impression: a currency code and a value in millionths of a unit.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    std::string currencyCode;
    std::int64_t value = 0;
    Precision precision = Precision::Estimated;
};

// What a rewarded ad grants; the callback of a rewarded show receives nullopt for none.
struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// What initialisation reports; the layer does not inspect it.
struct InitializationStatus {
    bool ready = true;
    std::string description;
};

}  // namespace mr::sdk

namespace mr {

// Fields and driver arguments: a size is "banner", "mediumRectangle", "adaptive" (anchored, full
// width) or {"width": W, "height": H}; a position is its integer 0..6.
template <>
struct CustomCodec<sdk::AdSize> {
    static constexpr const char* kName = "AdSize";
    static std::shared_ptr<const ValueCodec> make();
};
template <>
struct CustomCodec<sdk::AdPosition> {
    static constexpr const char* kName = "AdPosition";
    static std::shared_ptr<const ValueCodec> make();
};

}  // namespace mr
