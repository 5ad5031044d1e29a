// The parts of a frame that no cover holds: what the stretched 3D view still has to draw.
#include "frontend/PixelRect.h"

#include <gtest/gtest.h>

#include <vector>

namespace mr {
namespace {

// Each pixel of the frame, counted by how many regions hold it.
std::vector<int> coverage(glm::ivec2 size, const std::vector<PixelRect>& rects) {
    // Counts are stored row by row, pixel (x, y) at y * size.x + x. Both sides have to be
    // positive: a product such as -10 would turn into a huge count in the cast.
    std::vector<int> count(static_cast<std::size_t>(size.x * size.y), 0);
    for (const PixelRect& r : rects) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                // Covers may reach outside the frame, so pixels beyond it are skipped: {-5, -5,
                // 15, 40} on a 20 x 20 frame counts x 0 to 9 in each row.
                if (x >= 0 && y >= 0 && x < size.x && y < size.y) ++count[static_cast<std::size_t>(y * size.x + x)];
            }
        }
    }
    return count;
}

TEST(UncoveredRegions, HoldExactlyThePixelsNoCoverHoldsEachOnce) {
    struct Case {
        const char* name;
        glm::ivec2 size;
        std::vector<PixelRect> covers;
        std::size_t mostRegions;  // what a sensible split needs, at most
    };
    // The limits follow from the shapes: a cover in the middle leaves one strip on each of its
    // four sides, so 4 regions are enough.
    const std::vector<Case> cases{
        {"no covers: the whole frame", {40, 30}, {}, 1},
        {"one cover in the middle", {40, 30}, {{10, 10, 5, 5}}, 4},
        {"a grid of buttons with gaps", {50, 40}, {{2, 20, 10, 6}, {14, 20, 10, 6}, {26, 20, 10, 6}, {2, 28, 10, 6}, {14, 28, 10, 6}}, 12},
        {"overlapping covers", {30, 30}, {{5, 5, 10, 10}, {10, 10, 10, 10}}, 8},
        {"a cover reaching outside the frame", {20, 20}, {{-5, -5, 15, 40}}, 1},
        {"the whole frame covered", {20, 20}, {{0, 0, 20, 20}}, 0},
        {"empty and negative covers change nothing", {20, 20}, {{3, 3, 0, 5}, {4, 4, -2, 3}}, 1},
        {"covers wholly outside the frame", {20, 20}, {{25, 0, 5, 5}, {0, -9, 5, 5}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PixelRect> regions = uncoveredRegions(c.size, c.covers);
        const std::vector<int> covered = coverage(c.size, c.covers);
        const std::vector<int> drawn = coverage(c.size, regions);
        int wrong = 0;
        // A pixel under a cover must be drawn 0 times, however many covers overlap there, and a
        // free pixel exactly once.
        for (std::size_t i = 0; i < drawn.size(); ++i) wrong += drawn[i] == (covered[i] > 0 ? 0 : 1) ? 0 : 1;
        EXPECT_EQ(wrong, 0) << "pixels drawn twice, left out or drawn under a cover";
        // coverage() skips pixels outside the frame and an empty rectangle adds nothing to it, so
        // the count above cannot notice either.
        for (const PixelRect& r : regions) {
            EXPECT_FALSE(r.empty());
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, c.size.x);
            EXPECT_LE(r.y + r.h, c.size.y);
        }
        // Without this limit a split into one region per pixel would pass too.
        EXPECT_LE(regions.size(), c.mostRegions);
    }
}

TEST(UncoveredRegions, AnEmptyFrameHasNoRegions) {
    EXPECT_TRUE(uncoveredRegions({0, 10}, {}).empty());
    EXPECT_TRUE(uncoveredRegions({10, -1}, {{0, 0, 2, 2}}).empty());
}

}  // namespace
}  // namespace mr
