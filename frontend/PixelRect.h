#pragma once
// A rectangle of whole pixels of a frame, counted from its top-left corner.
#include <glm/vec2.hpp>

#include <vector>

namespace mr {

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The parts of a frame of `size` that none of `covers` holds, as rectangles that do not overlap
// (banded from top to bottom; a band's parts from left to right). Covers may overlap each other
// and reach outside the frame.
std::vector<PixelRect> uncoveredRegions(glm::ivec2 size, const std::vector<PixelRect>& covers);

}  // namespace mr
