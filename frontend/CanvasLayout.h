#pragma once
// Where the portrait reference canvas sits in a window: scaled uniformly to fit and centred,
// leaving bars on the sides (or top and bottom) that the canvas does not cover.
#include <glm/vec2.hpp>

namespace mr {

struct CanvasLayout {
    float scale = 1.0f;      // window pixels per canvas unit
    glm::vec2 offset{0.0f};  // window pixel of the canvas's top-left corner

    static CanvasLayout fit(glm::vec2 canvasSize, glm::vec2 windowSize);

    glm::vec2 toWindow(glm::vec2 canvasPoint) const { return offset + canvasPoint * scale; }
    glm::vec2 toCanvas(glm::vec2 windowPoint) const { return (windowPoint - offset) / scale; }
};

}  // namespace mr
