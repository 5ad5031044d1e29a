// What a stretched 3D view may leave to a plain fill: the pixels its meshes' boxes may touch, and
// the parts of the frame that read none of them.
#include "render/ViewCoverage.h"
#include "render/ViewMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <random>
#include <vector>

namespace mr {
namespace {

bool holds(const PixelRect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// A race camera: 3 m up, behind the origin, looking down the track (+Z) and a little down.
glm::mat4 raceCamera(glm::ivec2 pixels) {
    const glm::quat pitch = glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0));
    const float aspect = static_cast<float>(pixels.x) / static_cast<float>(pixels.y);
    return cameraProjectionMatrix(60.0f, aspect, 0.3f, 1000.0f) * cameraViewMatrix({0.0f, 3.0f, -6.0f}, pitch);
}

// Every pixel that a point of the box's surface kept by the near plane lands in, as far as a
// dense sampling of its faces finds them.
std::vector<glm::ivec2> sampledPixels(const glm::mat4& clipFromLocal, glm::vec3 low, glm::vec3 high, glm::ivec2 pixels) {
    std::vector<glm::ivec2> found;
    constexpr int kSteps = 60;
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2;
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; j <= kSteps; ++j) {
                glm::vec3 t(0.0f);
                t[axis] = static_cast<float>(face % 2);
                t[(axis + 1) % 3] = static_cast<float>(i) / kSteps;
                t[(axis + 2) % 3] = static_cast<float>(j) / kSteps;
                const glm::vec4 c = clipFromLocal * glm::vec4(low + (high - low) * t, 1.0f);
                if (c.z + c.w < 0.0f || c.w <= 0.0f) continue;
                const int x = static_cast<int>(std::floor((c.x / c.w * 0.5f + 0.5f) * static_cast<float>(pixels.x)));
                const int y = static_cast<int>(std::floor((0.5f - c.y / c.w * 0.5f) * static_cast<float>(pixels.y)));
                if (x >= 0 && y >= 0 && x < pixels.x && y < pixels.y) found.push_back({x, y});
            }
        }
    }
    return found;
}

TEST(BoxPixels, HoldEveryPixelTheBoxReachesAndLeaveTheSkyAboveTheTrack) {
    const glm::ivec2 view(360, 640);
    struct Case {
        const char* name;
        glm::mat4 model;
        bool seen;           // some of it is in the view
        bool leavesTheSky;   // the top of the view stays out of its rectangle
    };
    const auto placed = [](glm::vec3 at, glm::vec3 scale) { return glm::scale(glm::translate(glm::mat4(1.0f), at), scale); };
    const std::vector<Case> cases{
        {"a crate ahead on the road", placed({0, 0.5f, 20}, {1, 1, 1}), true, true},
        {"a road slab running under the camera and far ahead", placed({0, -0.1f, 100}, {8, 0.2f, 300}), true, true},
        {"a ground plane's box, wider than the view, through the camera's feet", placed({0, -0.5f, 0}, {2000, 0.01f, 2000}), true, true},
        {"a sign board beside the road", placed({-5, 4.3f, 30}, {4.4f, 3, 0.14f}), true, true},
        {"a crate wholly behind the camera", placed({0, 0.5f, -20}, {1, 1, 1}), false, true},
        {"a crate far off to the side", placed({-400, 0.5f, 20}, {1, 1, 1}), false, true},
        {"a tower the camera stands in", placed({0, 3, -6}, {2, 40, 2}), true, false},
    };
    const glm::vec3 low(-0.5f), high(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::mat4 clipFromLocal = raceCamera(view) * c.model;
        const PixelRect r = boxPixels(clipFromLocal, low, high, view);
        const std::vector<glm::ivec2> reached = sampledPixels(clipFromLocal, low, high, view);
        EXPECT_EQ(!reached.empty(), c.seen);
        for (const glm::ivec2& p : reached) {
            ASSERT_TRUE(holds(r, p.x, p.y)) << "pixel " << p.x << "," << p.y << " outside " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        EXPECT_TRUE(r.empty() || (r.x >= 0 && r.y >= 0 && r.x + r.w <= view.x && r.y + r.h <= view.y));
        if (c.leavesTheSky) {
            EXPECT_TRUE(r.empty() || r.y > 0) << "top " << r.y;
        }
    }
}

// The view's pixels a frame pixel reads when the view is stretched over the frame: the one
// under its centre (blocks) and the two by two around it (linear filtering), held at the edges.
std::vector<glm::ivec2> readPixels(glm::ivec2 view, glm::ivec2 frame, int x, int y) {
    const float u = (static_cast<float>(x) + 0.5f) * static_cast<float>(view.x) / static_cast<float>(frame.x);
    const float v = (static_cast<float>(y) + 0.5f) * static_cast<float>(view.y) / static_cast<float>(frame.y);
    const auto held = [&](int px, int py) { return glm::ivec2(std::clamp(px, 0, view.x - 1), std::clamp(py, 0, view.y - 1)); };
    const int lx = static_cast<int>(std::floor(u - 0.5f)), ly = static_cast<int>(std::floor(v - 0.5f));
    return {held(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v))), held(lx, ly), held(lx + 1, ly),
            held(lx, ly + 1), held(lx + 1, ly + 1)};
}

TEST(UntouchedParts, ReadNoTouchedPixelAndDoNotOverlap) {
    struct Case {
        const char* name;
        glm::ivec2 view;
        glm::ivec2 frame;
    };
    const std::vector<Case> cases{
        {"3x3 blocks", {36, 64}, {108, 192}},
        {"filtered at 1.5x", {36, 64}, {54, 96}},
        {"an odd frame", {36, 64}, {100, 177}},
        {"no stretch", {40, 30}, {40, 30}},
        {"a frame narrower than the strips", {4, 64}, {6, 96}},
    };
    std::mt19937 random(27);
    for (const Case& c : cases) {
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            std::vector<PixelRect> touched;
            const int count = round % 4;  // none, one, two or three
            for (int i = 0; i < count; ++i) {
                std::uniform_int_distribution<int> x(0, c.view.x - 1), y(0, c.view.y - 1);
                const int x0 = x(random), y0 = y(random);
                touched.push_back({x0, y0, 1 + x(random) % (c.view.x - x0), 1 + y(random) % (c.view.y - y0)});
            }
            const std::vector<PixelRect> parts = untouchedParts(c.view, c.frame, touched, 8);
            std::vector<int> cover(static_cast<std::size_t>(c.frame.x * c.frame.y), 0);
            for (const PixelRect& part : parts) {
                ASSERT_FALSE(part.empty());
                ASSERT_TRUE(part.x >= 0 && part.y >= 0 && part.x + part.w <= c.frame.x && part.y + part.h <= c.frame.y);
                for (int y = part.y; y < part.y + part.h; ++y) {
                    for (int x = part.x; x < part.x + part.w; ++x) {
                        ++cover[static_cast<std::size_t>(y * c.frame.x + x)];
                        for (const glm::ivec2& p : readPixels(c.view, c.frame, x, y)) {
                            for (const PixelRect& t : touched) {
                                ASSERT_FALSE(holds(t, p.x, p.y)) << "frame pixel " << x << "," << y << " reads " << p.x << "," << p.y;
                            }
                        }
                    }
                }
            }
            for (int n : cover) ASSERT_LE(n, 1);
            if (touched.empty()) {
                EXPECT_EQ(pixelCount(parts), static_cast<long long>(c.frame.x) * c.frame.y);
            }
        }
    }
}

TEST(UntouchedParts, LeaveTheSkyAboveAndBesideWhatIsDrawn) {
    // A 3x3 stretch; the track fills the lower half of the view and a sign rises on the left.
    const glm::ivec2 view(360, 640), frame(1080, 1920);
    const std::vector<PixelRect> touched{{0, 320, 360, 320}, {20, 200, 40, 130}};
    const std::vector<PixelRect> parts = untouchedParts(view, frame, touched, 8);
    const auto filled = [&](int x, int y) {
        for (const PixelRect& p : parts) {
            if (holds(p, x, y)) return true;
        }
        return false;
    };
    EXPECT_TRUE(filled(540, 10));     // sky in the middle
    EXPECT_TRUE(filled(540, 590));    // down to a view row above the track, less one for filtering
    EXPECT_FALSE(filled(540, 960));   // the track
    EXPECT_TRUE(filled(1000, 580));   // sky on the right, beside the sign's strip
    EXPECT_FALSE(filled(100, 620));   // the sign
    EXPECT_TRUE(filled(100, 500));    // the sky above the sign
}

}  // namespace
}  // namespace mr
