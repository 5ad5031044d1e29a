#pragma once
// A small scene built in code for the window tests: a camera, a light, a ground plane and a red
// crate straight ahead, and a canvas with a panel, a play button with a label and a half-filled
// loading bar. Also helpers to read the picture at canvas points.
#include "frontend/Frontend.h"
#include "frontend/PixelImage.h"

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/ui/Rect.h"

#include <memory>
#include <ostream>

namespace mr {
// Readable pixels in failure messages.
inline void PrintTo(const Rgba8& p, std::ostream* os) {
    *os << "rgba(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}
}  // namespace mr

namespace mr::test {

struct FixtureScene {
    GameObject* camera = nullptr;
    GameObject* light = nullptr;
    GameObject* crate = nullptr;
    GameObject* panel = nullptr;
    GameObject* playButton = nullptr;
    GameObject* label = nullptr;
    GameObject* loadingBar = nullptr;
    int playClicks = 0;
};

inline const Color kSky{0.49f, 0.70f, 0.92f, 1.0f};
inline const Color kPanelColor{0.10f, 0.20f, 0.80f, 1.0f};
inline const Color kButtonColor{0.95f, 0.60f, 0.10f, 1.0f};
inline const Color kBarColor{0.20f, 0.90f, 0.30f, 1.0f};
inline const Color kCrateColor{0.80f, 0.10f, 0.10f, 1.0f};

// Puts the fixture scene in the build list of `engine` and loads it; `scene` is filled in then.
void loadFixtureScene(Engine& engine, FixtureScene& scene);

// A hidden window drawing frames of exactly `size` pixels.
std::unique_ptr<Frontend> openTestFrontend(Engine& engine, glm::ivec2 size, int samples = 4);

Rect rectOf(const GameObject& object);
// The picture's pixel at a canvas point, through the frontend's canvas placement.
Rgba8 pixelAtCanvas(const PixelImage& image, const Frontend& frontend, glm::vec2 canvasPoint);
Rgba8 toRgba8(const Color& c);
// Each channel within `tolerance` of the other's.
bool near(const Rgba8& a, const Rgba8& b, int tolerance = 2);

}  // namespace mr::test
