/*
 * Converts ad positions and sizes to other forms and numbers ad requests. The two codecs carry
 * sizes and positions to and from JSON for fields and driver arguments; each is built on the first
 * call of its make() and shared by later calls. Input that fits no accepted form is refused and
 * leaves the target value as it was.
 */
#include "sdk/ads/AdTypes.h"

#include <atomic>

namespace mr::sdk {

// The range check comes first because the cast itself would accept an integer that names no
// position, such as 7.
std::optional<AdPosition> adPositionFromInt(int value) {
    if (value < 0 || value >= kAdPositionCount) return std::nullopt;
    return static_cast<AdPosition>(value);
}

const char* toString(AdPosition position) {
    switch (position) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::TopRight: return "top-right";
    case AdPosition::BottomLeft: return "bottom-left";
    case AdPosition::BottomRight: return "bottom-right";
    case AdPosition::Center: return "centre";
    }
    return "?";
}

// The first request gets 1, so 0 is never handed out at the start. The counter is atomic, so
// requests built on different threads still get different numbers; a copy keeps its original's
// serial.
AdRequest::AdRequest() {
    static std::atomic<std::uint64_t> counter{0};
    serial = ++counter;
}

}  // namespace mr::sdk

namespace mr {

std::shared_ptr<const ValueCodec> CustomCodec<sdk::AdSize>::make() {
    static const std::shared_ptr<const ValueCodec> codec = [] {
        auto c = std::make_shared<ValueCodec>();
        c->kind = FieldKind::String;
        c->expected = R"("banner", "mediumRectangle", "adaptive" or {"width": W, "height": H})";
        c->read = [](const void* v) -> nlohmann::json {
            const auto& size = *static_cast<const sdk::AdSize*>(v);
            if (size.adaptive()) {
                // Only the full-width marker becomes "adaptive", whatever the orientation. A size
                // with a real width, say 360, is given with its numbers instead.
                if (size.width == sdk::AdSize::kFullWidth) return "adaptive";
                return {{"adaptive", true}, {"width", size.width}, {"height", size.height}};
            }
            if (size == sdk::AdSize::Banner()) return "banner";
            if (size == sdk::AdSize::MediumRectangle()) return "mediumRectangle";
            // The JSON library makes an object of a list whose entries are all pairs starting with
            // a string.
            return {{"width", size.width}, {"height", size.height}};
        };
        // Captures a copy of the text, not c: a codec whose own function held a shared pointer to
        // it would never be freed.
        c->write = [expected = c->expected](void* v, const nlohmann::json& in, const RefResolver&, FieldError& error) {
            auto& size = *static_cast<sdk::AdSize*>(v);
            if (in.is_string()) {
                const auto name = in.get<std::string>();
                if (name == "banner") size = sdk::AdSize::Banner();
                else if (name == "mediumRectangle") size = sdk::AdSize::MediumRectangle();
                else if (name == "adaptive") size = sdk::AdSize::AnchoredAdaptive(sdk::AdSize::kFullWidth, ScreenOrientation::Portrait);
                else {
                    error = reflect_detail::mismatch(expected, in);
                    return false;
                }
                return true;
            }
            // Exactly two keys, so an object with anything beside width and height is refused, not
            // partly read.
            if (in.is_object() && in.size() == 2 && in.contains("width") && in.contains("height")) {
                std::int64_t w = 0, h = 0;
                if (reflect_detail::readInt(in["width"], 1, 8192, w) && reflect_detail::readInt(in["height"], 1, 8192, h)) {
                    size = {sdk::AdSize::Type::Fixed, static_cast<int>(w), static_cast<int>(h)};
                    return true;
                }
            }
            error = reflect_detail::mismatch(expected, in);
            return false;
        };
        return c;
    }();
    return codec;
}

std::shared_ptr<const ValueCodec> CustomCodec<sdk::AdPosition>::make() {
    static const std::shared_ptr<const ValueCodec> codec = reflect_detail::simpleCodec<sdk::AdPosition>(
        FieldKind::Int32, "a position from 0 to 6 (0 top, 1 bottom, 2 top-left, 3 top-right, 4 bottom-left, 5 bottom-right, 6 centre)",
        [](const sdk::AdPosition& p) { return nlohmann::json(static_cast<int>(p)); },
        [](sdk::AdPosition& p, const nlohmann::json& in) {
            std::int64_t v = 0;
            if (!reflect_detail::readInt(in, 0, sdk::kAdPositionCount - 1, v)) return false;
            p = static_cast<sdk::AdPosition>(v);
            return true;
        });
    return codec;
}

}  // namespace mr
