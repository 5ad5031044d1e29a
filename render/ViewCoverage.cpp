#include "render/ViewCoverage.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace mr {

namespace {

// floor(a * b / c) and ceil(a * b / c) for non-negative values, without overflow.
int floorScaled(int a, int b, int c) { return static_cast<int>(static_cast<long long>(a) * b / c); }
int ceilScaled(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b + c - 1) / c); }

}  // namespace

PixelRect boxPixels(const glm::mat4& clipFromLocal, glm::vec3 low, glm::vec3 high, glm::ivec2 pixels) {
    std::array<glm::vec4, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p((i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y, (i & 4) != 0 ? high.z : low.z);
        corners[static_cast<std::size_t>(i)] = clipFromLocal * glm::vec4(p, 1.0f);
    }
    // What the near plane keeps (z >= -w): the corners on its side and where edges cross it.
    const auto kept = [](const glm::vec4& c) { return c.z + c.w; };
    glm::vec2 least(std::numeric_limits<float>::max());
    glm::vec2 most(std::numeric_limits<float>::lowest());
    bool any = false;
    bool unbounded = false;
    const auto add = [&](const glm::vec4& c) {
        if (!(c.w > 1e-6f)) {
            unbounded = true;  // a point at or behind the eye: no finite bounds
            return;
        }
        const glm::vec2 ndc(c.x / c.w, c.y / c.w);
        least = glm::min(least, ndc);
        most = glm::max(most, ndc);
        any = true;
    };
    for (int i = 0; i < 8; ++i) {
        const glm::vec4& a = corners[static_cast<std::size_t>(i)];
        if (kept(a) >= 0.0f) add(a);
        for (int bit = 1; bit < 8; bit <<= 1) {
            if ((i & bit) != 0) continue;
            const glm::vec4& b = corners[static_cast<std::size_t>(i | bit)];
            if ((kept(a) >= 0.0f) == (kept(b) >= 0.0f)) continue;
            const float t = kept(a) / (kept(a) - kept(b));
            add(a + (b - a) * t);
        }
    }
    if (unbounded) return {0, 0, pixels.x, pixels.y};
    if (!any || !std::isfinite(least.x) || !std::isfinite(least.y) || !std::isfinite(most.x) || !std::isfinite(most.y)) return {};
    // Normalised device coordinates to pixels, rows counted from the top, with one to spare.
    const float x0 = std::floor((least.x * 0.5f + 0.5f) * static_cast<float>(pixels.x)) - 1.0f;
    const float x1 = std::ceil((most.x * 0.5f + 0.5f) * static_cast<float>(pixels.x)) + 1.0f;
    const float y0 = std::floor((0.5f - most.y * 0.5f) * static_cast<float>(pixels.y)) - 1.0f;
    const float y1 = std::ceil((0.5f - least.y * 0.5f) * static_cast<float>(pixels.y)) + 1.0f;
    const int left = static_cast<int>(std::clamp(x0, 0.0f, static_cast<float>(pixels.x)));
    const int right = static_cast<int>(std::clamp(x1, 0.0f, static_cast<float>(pixels.x)));
    const int top = static_cast<int>(std::clamp(y0, 0.0f, static_cast<float>(pixels.y)));
    const int bottom = static_cast<int>(std::clamp(y1, 0.0f, static_cast<float>(pixels.y)));
    if (left >= right || top >= bottom) return {};
    return {left, top, right - left, bottom - top};
}

std::vector<PixelRect> untouchedParts(glm::ivec2 viewSize, glm::ivec2 frameSize, const std::vector<PixelRect>& touched,
                                      int strips) {
    std::vector<PixelRect> parts;
    if (viewSize.x <= 0 || viewSize.y <= 0 || frameSize.x <= 0 || frameSize.y <= 0 || strips <= 0) return parts;
    strips = std::min(strips, frameSize.x);
    for (int s = 0; s < strips; ++s) {
        const int fx0 = floorScaled(s, frameSize.x, strips);
        const int fx1 = floorScaled(s + 1, frameSize.x, strips);
        // The view's columns these frame columns read, with one more each side for filtering.
        const int c0 = floorScaled(fx0, viewSize.x, frameSize.x) - 1;
        const int c1 = ceilScaled(fx1, viewSize.x, frameSize.x) + 1;
        int top = viewSize.y;  // the first and the last row touched in those columns, plus one
        int bottom = 0;
        for (const PixelRect& r : touched) {
            if (r.empty() || r.x >= c1 || r.x + r.w <= c0) continue;
            top = std::min(top, r.y);
            bottom = std::max(bottom, r.y + r.h);
        }
        const int width = fx1 - fx0;
        if (width <= 0) continue;
        if (top >= bottom) {
            parts.push_back({fx0, 0, width, frameSize.y});
            continue;
        }
        // Frame rows [0, above) read view rows up to ceil(above * H / Fh), one more for filtering.
        const int above = top > 1 ? floorScaled(top - 1, frameSize.y, viewSize.y) : 0;
        const int below = std::min(ceilScaled(std::min(bottom + 1, viewSize.y), frameSize.y, viewSize.y), frameSize.y);
        if (above > 0) parts.push_back({fx0, 0, width, above});
        if (bottom + 1 < viewSize.y && below < frameSize.y) parts.push_back({fx0, below, width, frameSize.y - below});
    }
    return parts;
}

long long pixelCount(const std::vector<PixelRect>& rects) {
    long long n = 0;
    for (const PixelRect& r : rects) {
        if (!r.empty()) n += static_cast<long long>(r.w) * r.h;
    }
    return n;
}

}  // namespace mr
