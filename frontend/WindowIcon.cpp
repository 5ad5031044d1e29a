#include "frontend/WindowIcon.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace mr {

namespace {

using Rgba = std::array<std::uint8_t, 4>;

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kSky{0x2f, 0x8f, 0xd8, 0xff};
constexpr Rgba kGrass{0x3f, 0xa3, 0x4d, 0xff};
constexpr Rgba kRoad{0x4a, 0x4a, 0x52, 0xff};
constexpr Rgba kSun{0xff, 0xd2, 0x3f, 0xff};
constexpr Rgba kBody{0xe8, 0x43, 0x2e, 0xff};
constexpr Rgba kGlass{0xbf, 0xe3, 0xff, 0xff};
constexpr Rgba kTyre{0x22, 0x22, 0x22, 0xff};

// The colour at (x, y) of the picture on its 256 x 256 grid.
Rgba colourAt(float x, float y) {
    // Rounded square of the background.
    const float r = 44.0f;
    const float cx = std::clamp(x, 8.0f + r, 248.0f - r), cy = std::clamp(y, 8.0f + r, 248.0f - r);
    if (x < 8 || x > 248 || y < 8 || y > 248 || std::hypot(x - cx, y - cy) > r) return kClear;
    auto inCircle = [&](float px, float py, float radius) { return std::hypot(x - px, y - py) <= radius; };
    if (inCircle(-36 + 128, 22 + 118, 14) || inCircle(44 + 128, 22 + 118, 14)) return kTyre;
    // The car: body from x 58 to 206, y 112 to 138; the cabin above it.
    if (y >= 84 && y < 108 && x >= 118 + (108 - y) * 0.25f && x <= 160 - (108 - y) * 0.4f) return kGlass;
    if (y >= 108 && y <= 158 && x >= 58 && x <= 206) return kBody;
    if (inCircle(196, 60, 22)) return kSun;
    if (y < 140) return kSky;
    // The road widens from 36 pixels at the horizon to 172 at the bottom.
    const float t = (y - 140) / 108.0f;
    const float half = 18 + t * 68;
    if (std::abs(x - 128) <= half) return kRoad;
    return kGrass;
}

}  // namespace

std::vector<std::uint8_t> drawGameIcon(int size) {
    size = std::max(size, 1);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float scale = 256.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgba c = colourAt((static_cast<float>(x) + 0.5f) * scale, (static_cast<float>(y) + 0.5f) * scale);
            std::copy(c.begin(), c.end(), pixels.begin() + (static_cast<std::ptrdiff_t>(y) * size + x) * 4);
        }
    }
    return pixels;
}

void setGameIcon(SDL_Window* window) {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels = drawGameIcon(kSize);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
}

}  // namespace mr
