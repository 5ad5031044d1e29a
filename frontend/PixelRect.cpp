/*
 * Finds what is left of a frame once a set of rectangles is taken out of it. The covers are
 * clipped to the frame, the frame is cut into horizontal bands at their edges, and the gaps in
 * each band become regions.
 */
#include "frontend/PixelRect.h"

#include <algorithm>

namespace mr {

// A 10 by 10 frame with one cover {2, 3, 4, 5} gives four parts: {0, 0, 10, 3}, {0, 3, 2, 5}, {6,
// 3, 4, 5} and {0, 8, 10, 2}. A frame without area gives none.
std::vector<PixelRect> uncoveredRegions(glm::ivec2 size, const std::vector<PixelRect>& covers) {
    if (size.x <= 0 || size.y <= 0) return {};
    std::vector<PixelRect> clipped;
    for (const PixelRect& c : covers) {
        const int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
        // A negative width or height counts as 0, so such a cover is dropped by the test below.
        const int x1 = std::min(c.x + std::max(c.w, 0), size.x), y1 = std::min(c.y + std::max(c.h, 0), size.y);
        if (x0 < x1 && y0 < y1) clipped.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (clipped.empty()) return {{0, 0, size.x, size.y}};

    // Bands between consecutive horizontal edges: within one, every cover spans it whole or not at all.
    std::vector<int> edges{0, size.y};
    for (const PixelRect& c : clipped) {
        edges.push_back(c.y);
        edges.push_back(c.y + c.h);
    }
    std::sort(edges.begin(), edges.end());
    // Equal edges are merged so that no band has zero height.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<PixelRect> regions;
    std::vector<PixelRect> previousBand;  // the last band's parts, to be grown downwards when equal
    std::vector<std::pair<int, int>> spans;
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const int top = edges[b], bottom = edges[b + 1];
        spans.clear();
        for (const PixelRect& c : clipped) {
            if (c.y <= top && c.y + c.h >= bottom) spans.emplace_back(c.x, c.x + c.w);
        }
        std::sort(spans.begin(), spans.end());
        std::vector<PixelRect> band;
        int x = 0;
        for (const auto& [from, to] : spans) {
            if (from > x) band.push_back({x, top, from - x, bottom - top});
            // The max matters for nested covers: after a span 0 to 8, a span 2 to 4 must not pull
            // x back to 4.
            x = std::max(x, to);
        }
        if (x < size.x) band.push_back({x, top, size.x - x, bottom - top});

        // A band whose parts line up with the one above only makes those taller.
        const bool same = band.size() == previousBand.size() &&
                          std::equal(band.begin(), band.end(), previousBand.begin(),
                                     [](const PixelRect& a, const PixelRect& p) { return a.x == p.x && a.w == p.w; });
        if (same && !band.empty()) {
            // The previous band's parts are the last entries of `regions`, in the same order, so
            // they are found by counting back from the end. A fully covered band empties
            // previousBand, which keeps parts above and below it from being joined.
            for (std::size_t i = 0; i < band.size(); ++i) regions[regions.size() - band.size() + i].h += bottom - top;
        } else {
            regions.insert(regions.end(), band.begin(), band.end());
        }
        previousBand = band;
    }
    return regions;
}

}  // namespace mr
