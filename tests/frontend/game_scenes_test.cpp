// The game's own scenes, loaded from the asset files, in a window: the menu and a level are drawn
// with their elements at their rects, and a mouse click on the play button opens the loading panel.
#include "tests/frontend/support/RenderFixture.h"
#include "tests/frontend/support/VirtualDisplay.h"
#include "tests/support/Spy.h"

#include "content/AllComponents.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/scene/BuildList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/constant.h"
#include "game/player/PlayerController.h"
#include "tests/support/Assets.h"
#include "tests/support/LogProbe.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace mr {
namespace {

using mr::test::assetsDir;

// SetUp only prepares the engine and its build list. A test calls load() first, which brings in a
// scene and then opens the window; draw(), clickAt(), type() and window() all go through
// frontend_, which is null until then.
class GameScenesInAWindow : public ::testing::Test {
protected:
    void SetUp() override {
        MR_REQUIRE_DISPLAY();
        // These values are global and outlive an engine, so a game started by an earlier test
        // would otherwise still count as started here.
        game::constant::restoreInitialValues();
        engine_ = test::makeQuietEngine();
        content::registerAllComponents(*engine_);
        ASSERT_TRUE(installBuildList(*engine_, assetsDir()));
    }

    // Returns void because gtest's ASSERT macros leave the function with a plain return.
    void load(const std::string& scene) {
        const int index = engine_->scenes().indexOf(scene);
        ASSERT_GE(index, 0) << scene << " is not in the build list";
        ASSERT_TRUE(engine_->loadSceneNow(index)) << errors();
        HeadlessRunner(*engine_).step(2);
        // The window opens only after the scene has run two frames. At 360 by 640 it is half the
        // 720 by 1280 canvas in both directions, so the canvas fills it without bars.
        frontend_ = test::openTestFrontend(*engine_, {360, 640});
        ASSERT_NE(frontend_, nullptr) << errors();
    }

    // Throws where the other helpers use ASSERT, since a function that returns a reference cannot
    // leave early without one. gtest reports the exception as a failure of the running test.
    GameObject& at(const std::string& path) {
        GameObject* o = engine_->findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }

    // Runs no frame of its own: the picture shows the state the last step left behind.
    PixelImage draw() {
        frontend_->render();
        return frontend_->capture();
    }

    // What an opaque image's rect shows away from its children: its colour, tinted by its button.
    Rgba8 expectedColour(const GameObject& o) {
        // The object must have an Image, as the pointer is used unchecked; a Button is optional.
        Color c = o.GetComponent<Image>()->color;
        // The tint multiplies channel by channel and leaves alpha alone: an image red of 0.8 under
        // a button red of 0.5 gives 0.4.
        if (const auto* b = o.GetComponent<Button>()) c = {c.r * b->normalColor.r, c.g * b->normalColor.g, c.b * b->normalColor.b, c.a};
        return test::toRgba8(c);
    }

    // Takes a point in canvas units and sends a press and a release at the matching window pixel;
    // in the half-size window (100, 200) becomes (50, 100). No frame runs here, so the caller has
    // to step the engine before checking what the click did.
    void clickAt(glm::vec2 canvasPoint) {
        const glm::vec2 p = frontend_->canvasLayout().toWindow(canvasPoint);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(p.y);
        frontend_->handle(e);
        // Only the type changes, so the release happens at the same spot and with the same button
        // as the press.
        e.type = SDL_MOUSEBUTTONUP;
        frontend_->handle(e);
    }

    // Hands over the press and the release together and then runs two frames itself, so unlike
    // after clickAt() the effect can be checked straight away.
    void type(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        frontend_->handle(e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        frontend_->handle(e);
        HeadlessRunner(*engine_).step(2);
    }

    // Sends a window event such as a focus change, then runs two frames so that the game has
    // reacted by the time this returns.
    void window(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        frontend_->handle(e);
        HeadlessRunner(*engine_).step(2);
    }

    std::string errors() const { return mr::test::LogProbe(engine_->log()).errorText(); }

    // Counts distinct colours with alpha left out. Each pixel's three bytes are packed into one
    // number, so 0x12, 0x34, 0x56 becomes 0x123456; a picture of one flat colour gives 1.
    static std::size_t colourCount(const PixelImage& image) {
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            colours.insert(std::uint32_t{image.rgba[i]} << 16 | std::uint32_t{image.rgba[i + 1]} << 8 | image.rgba[i + 2]);
        }
        return colours.size();
    }

    std::unique_ptr<Engine> engine_;
    // Declared after the engine so that it is destroyed first, while the engine it was opened on
    // still exists.
    std::unique_ptr<Frontend> frontend_;
};

TEST_F(GameScenesInAWindow, TheMenuIsDrawnAndAClickOnPlayShowsTheLoadingPanel) {
    load("Menu");
    const PixelImage menu = draw();
    EXPECT_GT(colourCount(menu), 20u) << "the menu picture is (nearly) blank";

    GameObject& play = at("MenuCanvas/MainMenuPanel/PlayButton");
    const Rect button = test::rectOf(play);
    const glm::vec2 beside{button.x + 6, button.y + button.h / 2};  // left of the label
    EXPECT_TRUE(test::near(test::pixelAtCanvas(menu, *frontend_, beside), expectedColour(play), 3))
        << testing::PrintToString(test::pixelAtCanvas(menu, *frontend_, beside));

    GameObject& loading = at("MenuCanvas/LoadingPanel");
    // The panel has to start hidden, or finding it shown after the click would prove nothing.
    ASSERT_FALSE(loading.activeInHierarchy());
    clickAt(button.centre());
    HeadlessRunner(*engine_).step(1);
    ASSERT_TRUE(loading.activeInHierarchy()) << "the click did not reach the play button\n" << errors();

    const PixelImage shown = draw();
    // A point close to the canvas's corner, where the panel's own colour is expected and not that
    // of something drawn on it.
    EXPECT_TRUE(test::near(test::pixelAtCanvas(shown, *frontend_, {20, 20}), expectedColour(loading), 3))
        << testing::PrintToString(test::pixelAtCanvas(shown, *frontend_, {20, 20}));
}

TEST_F(GameScenesInAWindow, ALevelIsDrawnWithItsTrackAndItsStartButton) {
    load("Gameplay");
    const PixelImage level = draw();
    EXPECT_GT(colourCount(level), 20u) << "the level picture is (nearly) blank";
    GameObject& start = at("Canvas/StartPanel/StartButton");
    ASSERT_TRUE(start.activeInHierarchy());
    const Rect r = test::rectOf(start);
    const glm::vec2 beside{r.x + 6, r.y + r.h / 2};
    EXPECT_TRUE(test::near(test::pixelAtCanvas(level, *frontend_, beside), expectedColour(start), 3))
        << testing::PrintToString(test::pixelAtCanvas(level, *frontend_, beside));

    // Started by a click, the level shows the form buttons, each labelled.
    clickAt(r.centre());
    HeadlessRunner(*engine_).step(2);
    ASSERT_TRUE(at("Canvas/InnerPanel").activeInHierarchy()) << errors();
    const PixelImage playing = draw();
    int labelled = 0;
    for (const auto& child : at("Canvas/InnerPanel").children()) {
        // Hidden forms and children with other names are passed over; only forms the player can
        // see need a label.
        if (!child->activeInHierarchy() || !child->name().starts_with("Form")) continue;
        const Text* label = child->GetComponentInChildren<Text>();
        if (!label || label->text.empty()) continue;
        ++labelled;
        const Rect f = test::rectOf(*child);
        // Counts samples close to the label's colour. A step of 2 canvas units is one window pixel
        // at half scale, so a 100 by 60 button gets 50 * 30 = 1500 samples. The wide tolerance of
        // 60 lets in softened glyph edges, and more than 3 hits are needed so that a stray pixel
        // does not pass for text.
        int ink = 0;
        for (float y = f.y; y < f.y + f.h; y += 2) {
            for (float x = f.x; x < f.x + f.w; x += 2) {
                if (test::near(test::pixelAtCanvas(playing, *frontend_, {x, y}), test::toRgba8(label->color), 60)) ++ink;
            }
        }
        EXPECT_GT(ink, 3) << child->name() << "'s label '" << label->text << "' is not drawn";
    }
    // Without this the loop could skip every child and the test would pass having checked nothing.
    EXPECT_GT(labelled, 0) << "no form button carries a label";
}

TEST_F(GameScenesInAWindow, TheWindowsKeysSwitchFormsAndPauseAndFocusLossPauses) {
    load("Gameplay");
    clickAt(test::rectOf(at("Canvas/StartPanel/StartButton")).centre());
    HeadlessRunner(*engine_).step(2);
    ASSERT_TRUE(game::constant::isGame_Start) << errors();
    // The controller is looked up once, but its current player is asked for again after each key,
    // because switching form changes the answer.
    const auto* controller = at("Characters/Character1/Body").GetComponent<game::PlayerController>();
    type(SDLK_3);
    // Compares addresses, so it must be this very object and not just one with the same name.
    EXPECT_EQ(&controller->GetCurrent_Player()->gameObject(), &at("Characters/Character1/Body/Boat"));
    type(SDLK_q);
    EXPECT_EQ(&controller->GetCurrent_Player()->gameObject(), &at("Characters/Character1/Body/Cycle"));
    type(SDLK_ESCAPE);
    EXPECT_EQ(engine_->time().timeScale(), 0.0f);
    EXPECT_TRUE(at("Canvas/PausePanel").activeInHierarchy());
    // The same key resumes: the time scale goes back to 1, which also sets up the focus check
    // below.
    type(SDLK_ESCAPE);
    EXPECT_EQ(engine_->time().timeScale(), 1.0f);
    // Focus is gained first so that the loss is a real change. Time was running again just before,
    // so the scale of 0 below comes from the focus events and not from the earlier pause.
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(engine_->time().timeScale(), 0.0f);
    EXPECT_TRUE(at("Canvas/PausePanel").activeInHierarchy());
}

}  // namespace
}  // namespace mr
