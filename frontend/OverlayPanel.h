#pragma once
// A box drawn over the game's canvas: what the SDK overlays (a shown ad, the consent form, the
// review sheet, banner views) are made of. In canvas units, like the UI.
#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace mr {

struct OverlayPanel {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    std::uint32_t fill = 0x202020E0u;  // 0xRRGGBBAA
    std::uint32_t border = 0xFFFFFFFFu;
    std::uint32_t textColour = 0xFFFFFFFFu;
    float titleSize = 44.0f;
    float textTop = 24.0f;  // where the title starts, below the panel's top edge
    std::string title;
    std::vector<std::string> lines;
    // A button inside the panel; none when `buttonLabel` is empty.
    glm::vec2 buttonMin{0.0f};
    glm::vec2 buttonMax{0.0f};
    std::string buttonLabel;
};

}  // namespace mr
