#pragma once
// An axis-aligned rectangle in canvas pixels: the portrait reference canvas of 720 x 1280, origin
// at the top-left corner, x to the right and y DOWN.
#include <glm/vec2.hpp>

namespace mr {

inline constexpr float kCanvasWidth = 720.0f;
inline constexpr float kCanvasHeight = 1280.0f;

struct Rect {
    float x = 0.0f;  // left edge
    float y = 0.0f;  // top edge
    float w = 0.0f;
    float h = 0.0f;

    // Left and top edges belong to the rect, right and bottom ones don't, so rects that touch
    // never both hold a point.
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    glm::vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

inline constexpr Rect kCanvasRect{0.0f, 0.0f, kCanvasWidth, kCanvasHeight};

}  // namespace mr
