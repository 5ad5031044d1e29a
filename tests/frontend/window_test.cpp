// The front end in a real (virtual) window: what it draws, and what it delivers to the engine.
#include "tests/frontend/support/RenderFixture.h"
#include "tests/frontend/support/VirtualDisplay.h"
#include "tests/support/Spy.h"

#include "frontend/DebugRenderer.h"
#include "frontend/FrameTarget.h"
#include "frontend/UiRenderer.h"
#include "frontend/SceneRenderer.h"
#include "frontend/Screenshot.h"
#include "frontend/ViewMath.h"
#include "frontend/WindowPlay.h"

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Gizmos.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>

namespace mr {
namespace {

using test::FixtureScene;

// Each test gets a fresh engine with the fixture scene loaded, but no window yet. The test calls
// open itself, so it can pick size and samples and change the scene first; frontend_ stays null
// until then.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip macro returns from SetUp at this point, leaving engine_ null. GoogleTest then
        // does not run the test body, so nothing reaches the null engine.
        MR_REQUIRE_DISPLAY();
        engine_ = test::makeQuietEngine();
        test::loadFixtureScene(*engine_, scene_);
    }

    // Returns a reference, so the ASSERT macros, which need a void function, cannot be used here.
    // A failed open is recorded together with the whole engine log, and the throw then ends the
    // test before it can use a null front end.
    Frontend& open(glm::ivec2 size, int samples = 4) {
        frontend_ = test::openTestFrontend(*engine_, size, samples);
        if (!frontend_) {
            std::string why;
            for (const LogLine& line : engine_->log().since(0)) why += line.text + "\n";
            ADD_FAILURE() << "the front end did not open:\n" << why;
            throw std::runtime_error("no front end");
        }
        return *frontend_;
    }

    // Renders and reads back one picture without running an engine frame. Scene changes made just
    // before the call therefore show up while game time stands still. Needs an open front end.
    PixelImage draw() {
        frontend_->render();
        return frontend_->capture();
    }

    Input& input() { return *engine_->findModule<Input>(); }

    test::CallLog calls_;  // outlives the engine, whose teardown spies still record into it
    std::unique_ptr<Engine> engine_;
    FixtureScene scene_;
    // Declared last so that it is destroyed first: the front end was opened on *engine_ and must
    // not outlive it.
    std::unique_ptr<Frontend> frontend_;
};

// A point of the frame's 3D view where `world` appears.
glm::ivec2 projectToPixel(const Engine& engine, glm::ivec2 size, glm::vec3 world) {
    // The aspect ratio must be that of the frame being sampled, or the computed pixel drifts
    // sideways from where the point is drawn.
    const ViewSetup view = findView(engine, static_cast<float>(size.x) / static_cast<float>(size.y));
    const glm::vec4 clip = view.projection * view.view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 onto pixels, with y flipped because image rows count downwards. In a 360x640
    // frame, ndc (0, 0) becomes (180, 320) and ndc.y = 1 becomes row 0. The point has to lie in
    // front of the camera and inside the view for the result to be a valid pixel.
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x)),
            static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(size.y))};
}

TEST_F(WindowTest, DrawsTheSkyTheLitCrateAndTheUiAtTheirRects) {
    Frontend& f = open({360, 640});
    const PixelImage image = draw();
    ASSERT_EQ(image.width, 360);
    ASSERT_EQ(image.height, 640);

    // Each colour is packed as 0xRRGGBB with alpha left out, so pixels that differ only in alpha
    // count once.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        colours.insert(std::uint32_t{image.rgba[i]} << 16 | std::uint32_t{image.rgba[i + 1]} << 8 | image.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 20u) << "the picture is (nearly) blank";

    EXPECT_TRUE(test::near(image.at(3, 3), test::toRgba8(test::kSky))) << testing::PrintToString(image.at(3, 3));

    // A point on the crate's front face. It should be strongly red with little green, which sets
    // it apart from the sky and from a missing crate.
    const glm::ivec2 crate = projectToPixel(*engine_, {360, 640}, {0.0f, 0.5f, -0.5f});
    const Rgba8 front = image.at(crate.x, crate.y);
    EXPECT_GT(front.r, 200) << testing::PrintToString(front);
    EXPECT_LT(front.g, 60);

    const Rect panel = test::rectOf(*scene_.panel);
    EXPECT_TRUE(test::near(test::pixelAtCanvas(image, f, panel.centre()), test::toRgba8(test::kPanelColor)));

    // The loading bar is drawn up to its fill fraction (one half) and no further.
    const Rect bar = test::rectOf(*scene_.loadingBar);
    const float barY = bar.y + bar.h / 2;
    EXPECT_TRUE(test::near(test::pixelAtCanvas(image, f, {bar.x + bar.w * 0.25f, barY}), test::toRgba8(test::kBarColor)));
    // The wide tolerance makes this negative check stricter: the colour past the fill must be
    // clearly different, not just slightly off the bar's colour.
    EXPECT_FALSE(test::near(test::pixelAtCanvas(image, f, {bar.x + bar.w * 0.75f, barY}), test::toRgba8(test::kBarColor), 40));

    // The label's letters are drawn in white over the button's colour.
    const Rect button = test::rectOf(*scene_.playButton);
    int white = 0;
    int orange = 0;
    // Samples every second canvas unit in both directions. Blended pixels at the letters' edges
    // match neither colour and are not counted, so the two totals need not add up to the whole
    // button.
    for (float y = button.y; y < button.y + button.h; y += 2) {
        for (float x = button.x; x < button.x + button.w; x += 2) {
            const Rgba8 p = test::pixelAtCanvas(image, f, {x, y});
            if (test::near(p, {255, 255, 255, 255}, 8)) ++white;
            if (test::near(p, test::toRgba8(test::kButtonColor))) ++orange;
        }
    }
    EXPECT_GT(white, 100);
    // The letters must leave most of the matched area to the button's own colour; a button flooded
    // with white would pass the first check but not this one.
    EXPECT_GT(orange, white);
}

// Wherever the frame is drawn (off screen at a fixed size, or straight into the window) and at
// whatever resolution the 3D view is drawn, the picture shows the same scene and the user
// interface at full resolution, pixel for pixel.
TEST_F(WindowTest, TheUiStaysSharpWhereverAndHoweverSmallTheViewIsDrawn) {
    struct Way {
        bool fixedSize;
        float renderScale;
    };
    const std::vector<Way> ways{{true, 1.0f}, {true, 0.25f}, {false, 1.0f}, {false, 0.5f}};
    const glm::ivec2 size{360, 640};
    const Rect button = test::rectOf(*scene_.playButton);
    std::vector<Rgba8> firstButton;
    for (const Way& way : ways) {
        SCOPED_TRACE(testing::Message() << (way.fixedSize ? "off screen" : "into the window") << " at " << way.renderScale);
        // Closes the previous front end before the next one opens. Without this the old one would
        // live until the assignment below, and two would exist on the same engine for a while.
        frontend_.reset();
        FrontendOptions options;
        options.window = hiddenWindow("morphrace", size);
        // Without a frameSize the frame is drawn straight into the window, which is the other half
        // of the cases.
        if (way.fixedSize) options.frameSize = size;
        // No multisampling, so edges are not blended and the even-block check below can ask for
        // exact equality.
        options.samples = 0;
        options.renderScale = way.renderScale;
        frontend_ = Frontend::open(*engine_, options);
        ASSERT_NE(frontend_, nullptr);
        ASSERT_EQ(frontend_->frameSize(), size);
        EXPECT_FLOAT_EQ(frontend_->renderScale(), way.renderScale);
        const PixelImage image = draw();
        ASSERT_EQ(image.width, size.x);
        ASSERT_EQ(image.height, size.y);
        EXPECT_TRUE(test::near(image.at(3, 3), test::toRgba8(test::kSky), 8));
        const glm::ivec2 crate = projectToPixel(*engine_, size, {0.0f, 0.5f, -0.5f});
        EXPECT_GT(image.at(crate.x, crate.y).r, 200);
        // At half scale the 360x640 frame holds a 180x320 view, so each view pixel should fill
        // exactly one 2x2 block.
        if (way.renderScale == 0.5f) {
            // A view that goes into the frame twice each way is repeated in even 2x2 blocks, not
            // blurred across the crate's edges (a band of rows through it, with no interface).
            int uneven = 0;
            std::set<std::uint32_t> colours;
            // Clearing the lowest bit starts the band on an even row, where a block begins: with
            // crate.y = 315, 305 becomes 304. Starting on an odd row would straddle two blocks and
            // report false differences.
            for (int y = (crate.y - 10) & ~1; y < crate.y + 10; y += 2) {
                for (int x = 0; x + 1 < size.x; x += 2) {
                    const Rgba8 p = image.at(x, y);
                    colours.insert(std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
                    const bool even = test::near(image.at(x + 1, y), p, 0) && test::near(image.at(x, y + 1), p, 0) &&
                                      test::near(image.at(x + 1, y + 1), p, 0);
                    uneven += even ? 0 : 1;
                }
            }
            // A band of a single colour would be even however it was scaled, so the check below
            // only means something if an edge crosses the band.
            EXPECT_GT(colours.size(), 1u) << "no edge of the crate in sight";
            EXPECT_EQ(uneven, 0);
        }
        std::vector<Rgba8> pixels;
        for (float y = button.y; y < button.y + button.h; y += 1) {
            for (float x = button.x; x < button.x + button.w; x += 1) pixels.push_back(test::pixelAtCanvas(image, *frontend_, {x, y}));
        }
        // The first way, off screen at full scale, supplies the reference picture of the button.
        // The later ways are compared with it pixel by pixel, within a tolerance of 2.
        if (firstButton.empty()) {
            firstButton = pixels;
            continue;
        }
        int differing = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) differing += test::near(pixels[i], firstButton[i], 2) ? 0 : 1;
        EXPECT_EQ(differing, 0) << "of " << pixels.size() << " pixels of the button";
    }
}

// Opaque images are painted without ImGui, and the 3D view is not stretched below them: the
// pixels must be the very ones ImGui draws, at sizes where the rects' edges fall between pixels,
// and what the interface reports as painted over must be painted over.
TEST_F(WindowTest, OpaqueImagesPaintTheSamePixelsAsImGuiAndCoverWhatTheyReport) {
    const glm::ivec2 size{347, 613};  // the canvas lands at a fractional scale
    // This front end supplies the GL context and the canvas layout; the pictures compared below
    // are drawn into a separate target.
    open(size, 0);
    scene_.panel->GetComponent<RectTransform>()->anchoredPosition += glm::vec2(0.37f, 0.61f);
    // A fill of about a third puts the bar's right end at an awkward place too, so the rounding of
    // a partly filled image is compared as well.
    scene_.loadingBar->GetComponent<Image>()->setFillAmount(0.333f);
    scene_.playButton->GetComponent<Button>()->interactable = false;  // drawn faded: not opaque
    const CanvasLayout layout = frontend_->canvasLayout();
    FrameTarget target;
    ASSERT_TRUE(target.ensure(size.x, size.y, 0));
    // Draws only the interface over a green background, with solid image painting on or off. Each
    // call uses its own UiRenderer, so nothing prepared for one picture can leak into the other,
    // and reads the shared target back before the next call clears it.
    auto drawUi = [&](bool solid, std::vector<PixelRect>* cover) {
        UiRenderer ui(engine_->log());
        ui.setSolidImages(solid);
        // The target has to be bound before the clear, since glClear works on whichever
        // framebuffer is current.
        target.bindForDrawing();
        // Pure green marks pixels that nothing painted over. The cover check below looks for
        // exactly this colour.
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.prepare(*engine_, layout, size);
        // The cover is worked out by prepare, so it is read after that call; render is not needed
        // for it.
        if (cover) *cover = ui.opaqueCover();
        ui.render();
        return target.read();
    };
    std::vector<PixelRect> cover;
    const PixelImage imgui = drawUi(false, nullptr);
    const PixelImage solid = drawUi(true, &cover);
    ASSERT_EQ(imgui.rgba.size(), solid.rgba.size());
    int differing = 0;
    // Compares every channel of every pixel exactly, so one differing pixel can add up to four to
    // the count.
    for (std::size_t i = 0; i < imgui.rgba.size(); ++i) differing += imgui.rgba[i] == solid.rgba[i] ? 0 : 1;
    EXPECT_EQ(differing, 0) << "of " << imgui.rgba.size() << " channel values";

    // The panel and the bar are opaque; the faded button is not, so the view shows through it.
    ASSERT_EQ(cover.size(), 2u);
    const Rect button = test::rectOf(*scene_.playButton);
    const glm::vec2 buttonCentre = layout.toWindow(button.centre());
    for (const PixelRect& r : cover) {
        // Rects are half open: the left and top edges belong to them, the right and bottom do not.
        // A rect with x = 10 and w = 5 covers columns 10 to 14.
        EXPECT_FALSE(r.x <= buttonCentre.x && buttonCentre.x < r.x + r.w && r.y <= buttonCentre.y && buttonCentre.y < r.y + r.h);
        int seeThrough = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            // Zero tolerance, so only untouched background counts. One such pixel would mean that
            // the 3D view, which is not drawn beneath a cover, leaves a hole there.
            for (int x = r.x; x < r.x + r.w; ++x) seeThrough += test::near(solid.at(x, y), {0, 255, 0, 255}, 0) ? 1 : 0;
        }
        EXPECT_EQ(seeThrough, 0) << "a reported cover at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " shows what lies below";
    }
}

TEST_F(WindowTest, TheLightsDirectionDecidesWhichFacesAreBright) {
    open({360, 640});
    const glm::ivec2 crate = projectToPixel(*engine_, {360, 640}, {0.0f, 0.5f, -0.5f});
    const int litFront = draw().at(crate.x, crate.y).r;
    // No engine frame runs between the two pictures, so the light's turn is the only thing that
    // can change the crate's brightness.
    scene_.light->transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // now it comes from behind the crate
    const int shadedFront = draw().at(crate.x, crate.y).r;
    EXPECT_GT(litFront, 240);
    // 0.8 * 0.4 * 255 is 81.6, so a red value from 76 to 87 passes.
    EXPECT_NEAR(shadedFront, 0.8 * 0.4 * 255, 6) << "a face turned away from the light keeps only the ambient part";
}

// What the README promises for a software renderer: `play` draws the 3D view at most 360x640, a
// third of 1080x1920 each way, and a window no bigger than that at full resolution.
TEST_F(WindowTest, PlayOnASoftwareRendererDrawsTheViewAtMost360x640) {
    struct Case {
        glm::ivec2 window;
        float scale;
    };
    // The limit is a pixel count: 360 * 640 = 230400. 1080x1920 reaches it at a third each way and
    // 720x1280 at a half, while 360x640 already fits and keeps scale 1.
    for (const Case& c : {Case{{1080, 1920}, 1.0f / 3.0f}, Case{{720, 1280}, 0.5f}, Case{{360, 640}, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        frontend_.reset();
        FrontendOptions options = defaultPlayFrontend();
        options.window = hiddenWindow("morphrace", c.window);
        options.frameSize = c.window;
        // Remembers where the log stands before opening, so that the searches below see only this
        // case's lines and not those of an earlier pass.
        const std::size_t from = engine_->log().next();
        frontend_ = Frontend::open(*engine_, options);
        ASSERT_NE(frontend_, nullptr);
        // The renderer is recognised by its name in the log. On real graphics hardware none of
        // these names appears, and the limit being tested does not apply.
        if (!engine_->log().contains("llvmpipe", from) && !engine_->log().contains("softpipe", from) &&
            !engine_->log().contains("swrast", from)) {
            GTEST_SKIP() << "not a software renderer";
        }
        EXPECT_NEAR(frontend_->renderScale(), c.scale, 1e-4);
        EXPECT_TRUE(engine_->log().contains("(at most 230400 pixels)", from));
    }
}

// Two pictures with no engine frame between them must match byte for byte. The tests that compare
// one draw with another depend on this.
TEST_F(WindowTest, FramesAreRepeatable) {
    open({360, 640});
    const PixelImage first = draw();
    const PixelImage second = draw();
    EXPECT_EQ(first.rgba, second.rgba);
}

TEST_F(WindowTest, TextsFollowTheirAlignment) {
    Frontend& f = open({360, 640});
    auto* text = scene_.label->GetComponent<Text>();
    text->text = "ab";
    text->fontSize = 40.0f;
    const Rect r = test::rectOf(*scene_.label);
    struct Case {
        Text::Alignment alignment;
        float lo, hi;  // where the letters' middle must lie, as a fraction of the rect's width
    };
    // Two short letters are much narrower than the label, so their middle moves clearly with the
    // alignment. The three accepted ranges do not overlap.
    for (const Case& c : {Case{Text::Alignment::Left, 0.0f, 0.2f}, Case{Text::Alignment::Center, 0.4f, 0.6f},
                          Case{Text::Alignment::Right, 0.8f, 1.0f}}) {
        text->alignment = c.alignment;
        const PixelImage image = draw();
        float sum = 0;
        int count = 0;
        for (float y = r.y; y < r.y + r.h; y += 1) {
            for (float x = r.x; x < r.x + r.w; x += 1) {
                // The loose tolerance also takes in lightly blended letter edges, which keeps the
                // average from depending on a few pure white pixels.
                if (test::near(test::pixelAtCanvas(image, f, {x, y}), {255, 255, 255, 255}, 40)) {
                    // Adds the pixel's place across the rect as a fraction. In a rect 200 wide
                    // starting at x = 100, a pixel at 150 adds 0.25. Dividing the sum by the count
                    // gives the letters' middle.
                    sum += (x - r.x) / r.w;
                    ++count;
                }
            }
        }
        // Has to come before the divisions below, which would otherwise divide by zero when
        // nothing was drawn.
        ASSERT_GT(count, 0) << "no letters drawn";
        EXPECT_GE(sum / static_cast<float>(count), c.lo);
        EXPECT_LE(sum / static_cast<float>(count), c.hi);
    }
}

// Hands made-up SDL events straight to the front end instead of going through SDL's queue, so no
// real pointer or window focus is involved.
class MouseClicks : public WindowTest {
protected:
    // Sends a left press and release at one point, then runs one engine frame. Both arrive within
    // the same frame, and that must be enough for a full click. The point is in window
    // coordinates, so canvas points go through toWindow first.
    void click(glm::vec2 windowPoint) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = frontend_->window().id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(windowPoint.x);
        e.button.y = static_cast<int>(windowPoint.y);
        frontend_->handle(e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        frontend_->handle(e);
        engine_->runFrame();
    }
};

// In a landscape window the portrait canvas sits between two bars; a click must still land on
// the button drawn under the pointer.
TEST_F(MouseClicks, AClickAtTheButtonsRectPressesItThroughTheEngine) {
    Frontend& f = open({640, 360});
    const Rect button = test::rectOf(*scene_.playButton);
    click(f.canvasLayout().toWindow(button.centre()));
    EXPECT_EQ(scene_.playClicks, 1);
    ASSERT_TRUE(input().lastClickedPath().has_value());
    EXPECT_EQ(*input().lastClickedPath(), "Canvas/PlayButton");

    // Near its edge, inside: still the button.
    click(f.canvasLayout().toWindow({button.x + 4, button.y + 4}));
    EXPECT_EQ(scene_.playClicks, 2);
}

TEST_F(MouseClicks, ClicksBesideTheButtonOrOnTheBarsPressNothing) {
    Frontend& f = open({640, 360});
    const Rect button = test::rectOf(*scene_.playButton);
    click(f.canvasLayout().toWindow({button.x + button.w / 2, button.y - 20}));  // above it
    // Uses the same height as the button's centre, so only the horizontal position decides. The
    // portrait canvas is centred in a 640x360 window, which leaves x = 5 on the bar.
    click({5.0f, f.canvasLayout().toWindow(button.centre()).y});                  // on the left bar
    click(f.canvasLayout().toWindow(test::rectOf(*scene_.loadingBar).centre()));  // an image that takes no clicks
    EXPECT_EQ(scene_.playClicks, 0);
}

TEST_F(MouseClicks, OnlyAPressAndReleaseMakeAClick) {
    Frontend& f = open({360, 640});
    const glm::vec2 at = f.canvasLayout().toWindow(test::rectOf(*scene_.playButton).centre());
    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    up.button.x = static_cast<int>(at.x);
    up.button.y = static_cast<int>(at.y);
    f.handle(up);  // a release without a press (the press happened outside the window)
    engine_->runFrame();
    EXPECT_EQ(scene_.playClicks, 0);
    // Copies the release event, so the right button is pressed and let go at the button's own
    // centre. Only the kind of mouse button can be the reason that nothing is clicked.
    SDL_Event right = up;
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    f.handle(right);
    right.type = SDL_MOUSEBUTTONUP;
    f.handle(right);
    engine_->runFrame();
    EXPECT_EQ(scene_.playClicks, 0);
}

TEST_F(MouseClicks, AHeldButtonIsDrawnPressed) {
    Frontend& f = open({360, 640});
    const Rect button = test::rectOf(*scene_.playButton);
    const glm::vec2 at = f.canvasLayout().toWindow(button.centre());
    // Ten units in from the corner, to read the button's plain colour and not a letter of its
    // label.
    const glm::vec2 sample{button.x + 10, button.y + 10};
    const Rgba8 normal = test::pixelAtCanvas(draw(), f, sample);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = static_cast<int>(at.x);
    down.button.y = static_cast<int>(at.y);
    f.handle(down);
    // No engine frame has run since the press, so the pressed look has to come from the front
    // end's handling of the event alone.
    const Rgba8 pressed = test::pixelAtCanvas(draw(), f, sample);
    EXPECT_TRUE(test::near(normal, test::toRgba8(test::kButtonColor)));
    EXPECT_LT(pressed.r, normal.r);
    EXPECT_EQ(scene_.playClicks, 0);
}

// Everything not set here stays zero, including key.repeat, so a key-down made this way counts as
// a fresh press.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    return e;
}

// Window events share one SDL type; `which` is the SDL_WINDOWEVENT_ code that tells focus lost
// from focus gained.
SDL_Event focusEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

TEST_F(WindowTest, KeysReachTheEngineByTheirNamesAndF1TogglesTheDebugView) {
    Frontend& f = open({360, 640});
    f.handle(keyEvent(SDL_KEYDOWN, SDLK_3));
    f.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    // Key changes are handed over first and read after a frame. GetKeyDown is true only for the
    // frame that took in the press, so each check below follows its own runFrame.
    engine_->runFrame();
    EXPECT_TRUE(input().GetKeyDown("Alpha3"));
    EXPECT_TRUE(input().GetKeyDown("Escape"));
    EXPECT_FALSE(input().GetKeyDown("Alpha4"));

    SDL_Event repeat = keyEvent(SDL_KEYDOWN, SDLK_3);
    repeat.key.repeat = 1;
    f.handle(repeat);
    engine_->runFrame();
    EXPECT_FALSE(input().GetKeyDown("Alpha3")) << "a key's auto-repeat is not a new press";
    // The repeat must not end the hold either: the key stays down until its key-up arrives.
    EXPECT_TRUE(input().GetKey("Alpha3"));

    f.handle(keyEvent(SDL_KEYUP, SDLK_3));
    engine_->runFrame();
    EXPECT_TRUE(input().GetKeyUp("Alpha3"));

    EXPECT_FALSE(f.debugView());
    // Press and release both come before the frame. The view must be toggled once by the pair, not
    // switched on and off again.
    f.handle(keyEvent(SDL_KEYDOWN, SDLK_F1));
    f.handle(keyEvent(SDL_KEYUP, SDLK_F1));
    engine_->runFrame();
    EXPECT_TRUE(f.debugView());
    EXPECT_FALSE(input().GetKeyDown("F1")) << "F1 belongs to the front end";
}

TEST_F(WindowTest, FocusChangesBecomeTheAppsFocusNotificationsOnce) {
    test::addSpy(engine_->createObject("Watcher"), calls_);
    // This frame gets the spy's Awake, OnEnable and Start over with before focus changes, which
    // fixes the order expected at the end.
    engine_->runFrame();
    Frontend& f = open({360, 640});
    f.handle(keyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
    engine_->runFrame();
    ASSERT_TRUE(input().GetKey("LeftShift"));

    f.handle(focusEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The same event twice in a row: only a real change of focus may reach the components, so the
    // log must show one Unfocus and later one Focus.
    f.handle(focusEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    engine_->runFrame();
    EXPECT_FALSE(engine_->applicationFocused());
    EXPECT_FALSE(input().GetKey("LeftShift")) << "keys held when focus went are let go";
    f.handle(focusEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    f.handle(focusEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(engine_->applicationFocused());
    EXPECT_EQ(test::withoutFrameHooks(calls_), (test::CallLog{"Watcher.Awake", "Watcher.OnEnable", "Watcher.Start",
                                                              "Watcher.Unfocus", "Watcher.Focus"}));
}

TEST_F(WindowTest, ClosingTheWindowEndsTheEventLoop) {
    Frontend& f = open({360, 640});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, and pumpEvents takes it out again. Unlike the tests
    // that call handle directly, this one covers the polling loop and its false result on quit.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(f.pumpEvents());
}

// An editor-only marker, as the scenes' marker components are.
class MarkerGizmo : public Component, public GizmoSource {
public:
    void drawGizmos(GizmoList& out) const override { out.sphere(transform().position(), 0.5f, {1.0f, 0.0f, 1.0f, 1.0f}); }
};

TEST_F(WindowTest, DebugViewDrawsEditorMarkersOnlyWhileOn) {
    GameObject& marker = engine_->createObject("Marker");
    marker.transform().setPosition({1.2f, 1.2f, 0.0f});
    marker.AddComponent<MarkerGizmo>();
    engine_->runFrame();
    Frontend& f = open({360, 640});
    // Aims at a point just inside the near side of the marker: the sphere has radius 0.5 around z
    // = 0, so its surface reaches z = -0.5. The pixel therefore falls on the sphere and not beside
    // it.
    const glm::ivec2 at = projectToPixel(*engine_, {360, 640}, {1.2f, 1.2f, -0.45f});
    const Rgba8 off = draw().at(at.x, at.y);
    f.setDebugView(true);
    const Rgba8 on = draw().at(at.x, at.y);
    EXPECT_LT(off.b, 100) << testing::PrintToString(off);  // the grey ground or the sky, not magenta
    EXPECT_GT(on.r, 200) << testing::PrintToString(on);
    EXPECT_LT(on.g, 60);
    EXPECT_GT(on.b, 200);

    marker.SetActive(false);
    // Debug view is still on here, so a missing marker can only be due to the inactive object.
    const Rgba8 hidden = draw().at(at.x, at.y);
    EXPECT_FALSE(test::near(hidden, on, 20)) << "an inactive object's markers are not drawn";
}

// Counts matching pixels over the whole picture, for thin lines whose exact position a test does
// not want to predict.
int countNear(const PixelImage& image, Rgba8 colour, int tolerance) {
    int n = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) n += test::near(image.at(x, y), colour, tolerance) ? 1 : 0;
    }
    return n;
}

TEST_F(WindowTest, DebugViewOutlinesCollidersAndTriggerVolumes) {
    GameObject& zone = engine_->createObject("Zone");
    zone.transform().setPosition({-1.0f, 1.5f, 0.0f});
    auto* box = zone.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {1.0f, 1.0f, 1.0f};
    GameObject& ball = engine_->createObject("Ball");
    ball.transform().setPosition({1.0f, 1.5f, 0.0f});
    ball.AddComponent<SphereCollider>()->radius = 0.4f;
    engine_->runFrame();

    const DebugContents contents = collectDebugContents(*engine_);
    // The trigger volume counts as a shape as well, so the two colliders give two shapes, one of
    // which is a trigger.
    EXPECT_EQ(contents.shapes.size(), 2u);
    EXPECT_EQ(contents.triggers(), 1u);

    Frontend& f = open({360, 640}, 0);  // no multisampling: lines keep their exact colour
    // These two colours have to follow the debug renderer's own; the counts below allow a
    // difference of only 3.
    const Rgba8 triggerColour{255, 191, 51, 255};
    const Rgba8 colliderColour{140, 255, 140, 255};
    const PixelImage off = draw();
    f.setDebugView(true);
    const PixelImage on = draw();
    // Shows that neither colour occurs in the ordinary picture, so the pixels counted with debug
    // view on must come from the outlines.
    EXPECT_EQ(countNear(off, triggerColour, 3), 0);
    EXPECT_EQ(countNear(off, colliderColour, 3), 0);
    EXPECT_GT(countNear(on, triggerColour, 3), 50);
    EXPECT_GT(countNear(on, colliderColour, 3), 50);
}

// Needs no display: the shapes are collected from the engine alone, without a window.
TEST(DebugContents, ShapesFollowTheObjectsScaleAndTheCapsulesAxis) {
    auto engine = test::makeQuietEngine();
    engine->scenes().setBuildList({{"Shapes", [](Engine& e) {
        GameObject& o = e.createObject("Pipe");
        o.transform().setLocalScale({2.0f, 1.0f, 1.0f});
        auto* capsule = o.AddComponent<CapsuleCollider>();
        capsule->radius = 0.25f;
        capsule->height = 3.0f;
        // Direction 0 lays the capsule along X, the one axis that is scaled by 2.
        capsule->direction = 0;
        capsule->center = {0.0f, 1.0f, 0.0f};
        return true;
    }}});
    ASSERT_TRUE(engine->loadSceneNow(0));
    const DebugContents contents = collectDebugContents(*engine);
    ASSERT_EQ(contents.shapes.size(), 1u);
    const DebugShape& s = contents.shapes[0];
    EXPECT_EQ(s.kind, DebugShape::Kind::Capsule);
    // The height follows the scale along the capsule's axis, 3.0 * 2.0 = 6.0. The radius follows
    // the other two axes, whose scale is 1, and stays 0.25.
    EXPECT_NEAR(s.height, 6.0f, 1e-4f) << "the X scale stretches a capsule lying along X";
    EXPECT_NEAR(s.radius, 0.25f, 1e-4f);
    // The wire capsule's Y axis is turned onto X, and the shape sits at the scaled centre.
    const glm::vec3 tip = glm::vec3(s.model * glm::vec4(0, 1, 0, 0));
    EXPECT_NEAR(std::fabs(tip.x), 1.0f, 1e-4f);
    EXPECT_NEAR(s.model[3].y, 1.0f, 1e-4f);
}

TEST_F(WindowTest, WithoutACameraTheViewIsClearedAndTheUiStillDrawn) {
    scene_.camera->SetActive(false);
    engine_->runFrame();
    Frontend& f = open({360, 640});
    const PixelImage image = draw();
    // With no camera there is no sky colour to use, so the 3D part of the picture has to be plain
    // black.
    EXPECT_TRUE(test::near(image.at(3, 3), {0, 0, 0, 255}));
    EXPECT_TRUE(test::near(test::pixelAtCanvas(image, f, test::rectOf(*scene_.panel).centre()), test::toRgba8(test::kPanelColor)));
}

TEST(Screenshot, WritesThePictureAsPng) {
    MR_REQUIRE_DISPLAY();
    auto engine = test::makeQuietEngine();
    FixtureScene scene;
    test::loadFixtureScene(*engine, scene);
    // The process id keeps test processes running side by side out of each other's folder. The
    // folder does not exist yet, so writeScreenshot has to create it.
    const auto file = std::filesystem::temp_directory_path() / ("morphrace-shot-" + std::to_string(getpid()) + "/menu.png");
    std::string error;
    ASSERT_TRUE(writeScreenshot(*engine, {file, 180, 320, 4, false}, error)) << error;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the index below can
    // count on 4 bytes per pixel; n receives the file's own channel count.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 320);
    const Rect panel = test::rectOf(*scene.panel);
    // Turns canvas units into picture pixels. The picture is 180 wide for a canvas of 720, which
    // gives the factor 0.25.
    const auto x = static_cast<std::size_t>(panel.centre().x * 0.25f);
    const auto y = static_cast<std::size_t>(panel.centre().y * 0.25f);
    // Pixels lie row after row: y rows of 180, then x more, times 4 bytes each.
    const unsigned char* p = pixels + (y * 180 + x) * 4;
    EXPECT_TRUE(test::near({p[0], p[1], p[2], p[3]}, test::toRgba8(test::kPanelColor)));
    stbi_image_free(pixels);
    std::filesystem::remove_all(file.parent_path());

    EXPECT_FALSE(writeScreenshot(*engine, {file, 0, 320, 4, false}, error));
    EXPECT_NE(error.find("size"), std::string::npos) << error;
    // Folders cannot be created under /proc, so this fails even when the tests run with full
    // rights.
    EXPECT_FALSE(writeScreenshot(*engine, {"/proc/no-such-dir/shot.png", 18, 32, 0, false}, error));
}

TEST(WindowPlay, RunsFramesUntilTheGameQuits) {
    MR_REQUIRE_DISPLAY();
    // Declared before the engine so that it is destroyed after it; the spy may still record hooks
    // while the engine is torn down.
    test::CallLog calls;
    auto engine = test::makeQuietEngine();
    FixtureScene scene;
    test::loadFixtureScene(*engine, scene);
    // Each frame counts as 0.1 seconds however long it really takes, which makes the frame counts
    // below exact.
    engine->setFrameClock(std::make_unique<FixedFrameClock>(0.1));
    test::Spy& spy = test::addSpy(engine->createObject("Quitter"), calls);
    spy.onHook = [](test::Spy& s, const std::string& hook) {
        // Quits from within the fifth frame. That frame is still counted, and no sixth one may
        // start.
        if (hook == "Update" && s.engine().time().frameCount() == 5) s.engine().Quit();
    };
    PlayOptions options;
    options.frontend.window.visible = false;
    options.frontend.window.vsync = false;
    options.frontend.window.width = 180;
    options.frontend.window.height = 320;
    options.sound = false;
    // Only a backstop: if the quit were ignored, the loop would still end after 60 seconds of game
    // time, and the frame count would show it.
    options.maxSeconds = 60.0;
    EXPECT_EQ(playInWindow(*engine, options), 0);
    EXPECT_EQ(engine->time().frameCount(), 5);

    // Without a quit it stops after the given time.
    auto second = test::makeQuietEngine();
    FixtureScene other;
    test::loadFixtureScene(*second, other);
    second->setFrameClock(std::make_unique<FixedFrameClock>(0.1));
    options.maxSeconds = 1.0;
    EXPECT_EQ(playInWindow(*second, options), 0);
    // 1.0 second at 0.1 per frame is 10 frames, so the limit is measured by the engine's clock and
    // not by real time.
    EXPECT_EQ(second->time().frameCount(), 10);
}

}  // namespace
}  // namespace mr
