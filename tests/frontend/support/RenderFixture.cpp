/*
 * Builds a scene with known colours and places, opens a hidden window to draw it, and compares the
 * pixels that come out. Loading the scene runs a builder that creates the objects and stores
 * pointers to them in the caller's FixtureScene, which the play button's listener also writes to.
 * A test then takes a canvas point, often from an object's rectangle, has the front end map it to
 * a pixel, and compares that pixel with a scene colour converted to bytes.
 */
#include "tests/frontend/support/RenderFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdlib>

namespace mr::test {

namespace {

GameObject& uiObject(Engine& engine, const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject& o = engine.createObject(name, &parent);
    auto* rt = o.AddComponent<RectTransform>();
    rt->anchor = anchor;
    rt->anchoredPosition = position;
    rt->size = size;
    return o;
}

Image& addImage(GameObject& o, const Color& color) {
    auto* image = o.AddComponent<Image>();
    image->color = color;
    return *image;
}

}  // namespace

void loadFixtureScene(Engine& engine, FixtureScene& scene) {
    // The builder stays in the build list and holds `scene` by reference, so `scene` has to
    // outlive every load of this scene and every click on its button. Loading again overwrites the
    // pointers but does not reset playClicks.
    engine.scenes().setBuildList({{"RenderFixture", [&scene](Engine& e) {
        GameObject& camera = e.createObject("Main Camera");
        camera.transform().setPosition({0.0f, 2.0f, -6.0f});
        // Looks at the crate's centre, (0, 0.5, 0).
        camera.transform().setEulerAngles({glm::degrees(std::atan2(1.5f, 6.0f)), 0.0f, 0.0f});
        camera.AddComponent<Camera>()->backgroundColor = kSky;
        scene.camera = &camera;

        GameObject& light = e.createObject("Sun");
        light.AddComponent<Light>();  // travels along +Z: straight onto the crate's front face
        scene.light = &light;

        GameObject& ground = e.createObject("Ground");
        ground.transform().setLocalScale({20.0f, 1.0f, 20.0f});
        auto* groundMesh = ground.AddComponent<MeshRenderer>();
        groundMesh->primitive = MeshRenderer::Primitive::Plane;
        groundMesh->color = {0.35f, 0.35f, 0.38f, 1.0f};

        GameObject& crate = e.createObject("Crate");
        crate.transform().setPosition({0.0f, 0.5f, 0.0f});
        crate.AddComponent<MeshRenderer>()->color = kCrateColor;
        scene.crate = &crate;

        GameObject& canvas = e.createObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& panel = uiObject(e, "Panel", canvas, {0.5f, 0.0f}, {0.0f, 100.0f}, {600.0f, 120.0f});
        addImage(panel, kPanelColor);
        scene.panel = &panel;

        GameObject& play = uiObject(e, "PlayButton", canvas, {0.5f, 1.0f}, {0.0f, -260.0f}, {400.0f, 120.0f});
        addImage(play, kButtonColor);
        play.AddComponent<Button>()->onClick.addListener([&scene] { ++scene.playClicks; });
        scene.playButton = &play;
        GameObject& label = uiObject(e, "Label", play, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 120.0f});
        auto* text = label.AddComponent<Text>();
        text->text = "PLAY";
        text->fontSize = 80.0f;
        text->color = {1.0f, 1.0f, 1.0f, 1.0f};
        scene.label = &label;

        GameObject& bar = uiObject(e, "LoadingBar", canvas, {0.5f, 1.0f}, {0.0f, -80.0f}, {600.0f, 40.0f});
        Image& barImage = addImage(bar, kBarColor);
        barImage.fillMethod = Image::FillMethod::Horizontal;
        // Half of the 600 units are filled, so one bar offers both a coloured and an unfilled part
        // to check.
        barImage.setFillAmount(0.5f);
        barImage.raycastTarget = false;
        scene.loadingBar = &bar;
        return true;
    }}});
    engine.loadSceneNow(0);
}

// Can return null when the front end does not open, so check the result before use.
std::unique_ptr<Frontend> openTestFrontend(Engine& engine, glm::ivec2 size, int samples) {
    FrontendOptions options;
    options.window = hiddenWindow("morphrace render test", size);
    options.frameSize = size;
    options.samples = samples;
    return Frontend::open(engine, options);
}

// The object must have a RectTransform, as the result of the lookup is used at once.
Rect rectOf(const GameObject& object) { return object.GetComponent<RectTransform>()->canvasRect(); }

Rgba8 pixelAtCanvas(const PixelImage& image, const Frontend& frontend, glm::vec2 canvasPoint) {
    const glm::vec2 p = frontend.canvasLayout().toWindow(canvasPoint);
    // Rounding down picks the pixel that contains the point: 12.7 is in pixel 12, and -0.3 is in
    // -1, where a plain cast would give 0.
    return image.at(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

Rgba8 toRgba8(const Color& c) {
    // Expects channels from 0 to 1 and rounds to the nearest byte: 0.49 * 255 = 124.95 gives 125,
    // where a cast alone would give 124.
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Alpha is not compared. The bytes are widened to int before subtracting, so the order of a and b
// does not matter.
bool near(const Rgba8& a, const Rgba8& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace mr::test
