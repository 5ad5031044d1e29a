#pragma once
// Which pixels of a 3D view its meshes may touch, worked out from their boxes as they are queued:
// every other pixel keeps the colour the view was cleared to. When the view is stretched over a
// larger frame, the parts of the frame that would show only that colour can be filled with it
// instead, by a whole-frame clear: on a software rasteriser a clear is a memory fill, while the
// stretch shades every pixel it writes.
#include "render/PixelRect.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace mr {

// The pixels (rows from the top) of a view of `pixels` that a box from `low` to `high` in local
// space, placed by `clipFromLocal` (projection * view * model), may touch: the bounds of its
// projection, clipped at the near plane, with a pixel to spare on each side and held inside the
// view. Empty when the box lies wholly behind the near plane.
PixelRect boxPixels(const glm::mat4& clipFromLocal, glm::vec3 low, glm::vec3 high, glm::ivec2 pixels);

// The parts of a frame of `frameSize` showing a view of `viewSize` stretched over it (filtered
// linearly or repeated in blocks) that read no pixel any of `touched` holds: a top and a bottom
// part in each of `strips` vertical strips of the frame, or the whole strip. They do not overlap.
std::vector<PixelRect> untouchedParts(glm::ivec2 viewSize, glm::ivec2 frameSize, const std::vector<PixelRect>& touched,
                                      int strips);

// The number of pixels in rectangles that do not overlap.
long long pixelCount(const std::vector<PixelRect>& rects);

}  // namespace mr
