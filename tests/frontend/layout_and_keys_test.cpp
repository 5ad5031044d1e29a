/*
 * Checks the two pure conversions between window and engine: fitting the fixed canvas into a
 * window of any shape, and turning SDL key codes into the engine's key names. Both work on tables
 * of cases and need neither an engine nor an open window. A fit is tested by its scale and offset
 * and then by mapping points through it in both directions.
 */
#include "frontend/CanvasLayout.h"
#include "frontend/InputBridge.h"

#include "engine/ui/Rect.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace mr {
namespace {

struct FitCase {
    const char* name;
    glm::vec2 window;
    float scale;
    glm::vec2 offset;
};

TEST(CanvasLayout, FitsThePortraitCanvasCentredWithBars) {
    // The smaller of the two ratios sets the scale and the spare room is split evenly. For 1280 by
    // 720 that is 720 / 1280 = 0.5625, so the canvas is 720 * 0.5625 = 405 wide and each side bar
    // 437.5.
    const FitCase cases[] = {
        {"reference size", {720, 1280}, 1.0f, {0, 0}},
        {"half size", {360, 640}, 0.5f, {0, 0}},
        {"landscape: bars left and right", {1280, 720}, 0.5625f, {(1280 - 405) / 2.0f, 0}},
        {"tall phone: bars above and below", {720, 1600}, 1.0f, {0, 160}},
        {"wider than tall portrait", {900, 1280}, 1.0f, {90, 0}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasLayout layout = CanvasLayout::fit({kCanvasWidth, kCanvasHeight}, c.window);
        EXPECT_FLOAT_EQ(layout.scale, c.scale);
        EXPECT_FLOAT_EQ(layout.offset.x, c.offset.x);
        EXPECT_FLOAT_EQ(layout.offset.y, c.offset.y);
        // The canvas's far corner lands inside the window and the mapping goes both ways.
        const glm::vec2 corner = layout.toWindow({kCanvasWidth, kCanvasHeight});
        EXPECT_LE(corner.x, c.window.x + 1e-3f);
        EXPECT_LE(corner.y, c.window.y + 1e-3f);
        const glm::vec2 p{123.0f, 987.0f};
        const glm::vec2 back = layout.toCanvas(layout.toWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST(CanvasLayout, DegenerateWindowKeepsAUsableMapping) {
    // A plain fit would give scale 0 here, and mapping back to the canvas would divide by it; the
    // scale falls back to 1 instead.
    const CanvasLayout layout = CanvasLayout::fit({kCanvasWidth, kCanvasHeight}, {0, 0});
    EXPECT_FLOAT_EQ(layout.scale, 1.0f);
    EXPECT_FLOAT_EQ(layout.toCanvas({10, 20}).x, 10.0f);
}

TEST(EngineKeyName, MapsTheKeysTheGameReads) {
    // Several keys may share a name: the keypad's 3 counts as the 3 in the number row, and the
    // back key as Escape.
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_1, "Alpha1"},   {SDLK_9, "Alpha9"},       {SDLK_0, "Alpha0"},   {SDLK_KP_3, "Alpha3"},
        {SDLK_ESCAPE, "Escape"}, {SDLK_AC_BACK, "Escape"}, {SDLK_LSHIFT, "LeftShift"}, {SDLK_F1, "F1"},
        {SDLK_F12, "F12"},    {SDLK_a, "A"},            {SDLK_z, "Z"},        {SDLK_SPACE, "Space"},
        {SDLK_LEFT, "LeftArrow"}, {SDLK_UP, "UpArrow"},
    };
    for (const auto& [key, name] : cases) {
        const auto got = engineKeyName(key);
        ASSERT_TRUE(got.has_value()) << name;
        EXPECT_EQ(*got, name);
    }
    // A key without an engine name gives an empty result, not an empty string.
    EXPECT_FALSE(engineKeyName(SDLK_CAPSLOCK).has_value());
    EXPECT_FALSE(engineKeyName(SDLK_PRINTSCREEN).has_value());
}

}  // namespace
}  // namespace mr
