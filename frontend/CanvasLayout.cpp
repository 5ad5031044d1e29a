/*
 * Takes the smaller of the two axis ratios: a 100x200 canvas in a 300x400 window gets scale 2 and
 * offset (50, 0).
 */
#include "frontend/CanvasLayout.h"

#include <algorithm>

namespace mr {

CanvasLayout CanvasLayout::fit(glm::vec2 canvasSize, glm::vec2 windowSize) {
    CanvasLayout layout;
    // An empty size keeps scale 1, so toCanvas has no zero to divide by.
    if (canvasSize.x <= 0 || canvasSize.y <= 0 || windowSize.x <= 0 || windowSize.y <= 0) return layout;
    layout.scale = std::min(windowSize.x / canvasSize.x, windowSize.y / canvasSize.y);
    layout.offset = (windowSize - canvasSize * layout.scale) * 0.5f;
    return layout;
}

}  // namespace mr
