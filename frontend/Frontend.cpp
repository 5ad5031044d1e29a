/*
 * Runs the window side of the game: open builds the window, frame buffers and renderers,
 * pumpEvents passes input to the overlays and then to the game, and render followed by present
 * puts a frame on screen. render lays out the interface first, draws the 3D view at full size or
 * smaller and stretched, and paints the interface on top at full resolution. drewIntoTarget_
 * remembers where the last frame went, so that present and capture take it from the off-screen
 * target or the window's buffer.
 */
#include "frontend/SdkOverlays.h"
#include "frontend/Frontend.h"

#include "engine/prefs/Preferences.h"

#include "frontend/DebugRenderer.h"
#include "frontend/FrameTarget.h"
#include "frontend/InputBridge.h"
#include "frontend/RasterThreads.h"
#include "frontend/SceneRenderer.h"
#include "frontend/UiRenderer.h"
#include "frontend/ViewStretch.h"

#include "engine/core/Engine.h"
#include "engine/ui/Rect.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace mr {

namespace {

// Mesa's CPU rasterisers put these names in the renderer string, surrounded by other details,
// hence the substring search.
bool isSoftwareRenderer(const std::string& renderer) {
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("swrast") != std::string::npos;
}

// Rounds to whole pixels and keeps at least one: 1001x500 at 0.25 becomes 250x125.
glm::ivec2 scaled(glm::ivec2 size, float scale) {
    return glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));
}

}  // namespace

// std::clamp would let NaN through, so a scale that is not finite falls back to full size.
float clampRenderScale(float scale) { return std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f; }

Frontend::Frontend(Engine& engine) : engine_(engine) {}

std::unique_ptr<Frontend> Frontend::open(Engine& engine, const FrontendOptions& options) {
    std::unique_ptr<Frontend> f(new Frontend(engine));
    f->fixedSize_ = options.frameSize;
    f->samples_ = options.samples;
    f->debugView_ = options.debugView;
    // The window brings the GL context, so it must exist before the renderer query and every GL
    // object below. Any early return destroys the partly built front end, whose destructor accepts
    // members that are still null.
    f->window_ = RenderWindow::open(options.window, engine.log());
    if (!f->window_) return nullptr;
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = isSoftwareRenderer(renderer);
    // A negative softwareSamples leaves the general sample count in force.
    if (options.softwareSamples >= 0 && software) f->samples_ = options.softwareSamples;
    if (f->samples_ < 2) f->samples_ = 0;
    f->renderScale_ = clampRenderScale(options.renderScale);
    if (software && options.softwareViewPixels > 0) f->viewPixels_ = options.softwareViewPixels;
    f->target_ = std::make_unique<FrameTarget>();
    f->view_ = std::make_unique<FrameTarget>();
    const glm::ivec2 size = f->frameSize();
    // Tried now, so that a driver that refuses multisampling is known before the first frame.
    const float scale = f->renderScale();
    // Tests the target that render will multisample: the small view if there is one, otherwise the
    // whole frame.
    FrameTarget& probe = scale < 1.0f ? *f->view_ : *f->target_;
    const glm::ivec2 probeSize = scale < 1.0f ? scaled(size, scale) : size;
    if (!probe.ensure(probeSize.x, probeSize.y, f->samples_)) {
        engine.log().warning("render: no multisampled frame of " + std::to_string(probeSize.x) + "x" +
                             std::to_string(probeSize.y) + "; drawing without multisampling");
        // The lower setting stays for every later frame, so the refusal costs one attempt.
        f->samples_ = 0;
        if (!probe.ensure(probeSize.x, probeSize.y, 0)) {
            engine.log().error("render: cannot create a frame of " + std::to_string(probeSize.x) + "x" + std::to_string(probeSize.y));
            return nullptr;
        }
    }
    f->scene_ = std::make_unique<SceneRenderer>(engine.log());
    if (!f->scene_->ready()) return nullptr;
    f->debug_ = std::make_unique<DebugRenderer>();
    f->stretch_ = std::make_unique<ViewStretch>(engine.log());
    if (!f->stretch_->ready()) return nullptr;
    f->ui_ = std::make_unique<UiRenderer>(engine.log());
    f->input_ = std::make_unique<InputBridge>(engine);
    if (software && options.spreadRasterThreads) spreadRasterThreads(engine.log());
    engine.log().info("render: window open on " + f->window_->driverName() + " (" + renderer + "), frame " +
                      std::to_string(size.x) + "x" + std::to_string(size.y) + ", " + std::to_string(f->samples_) +
                      " samples, 3D view at " + std::to_string(static_cast<int>(std::lround(scale * 100.0f))) + " %" +
                      (f->viewPixels_ > 0 ? " (at most " + std::to_string(f->viewPixels_) + " pixels)" : std::string()));
    return f;
}

Frontend::~Frontend() {
    // GL deletes act on the current context, which may belong to another window by now.
    if (window_) SDL_GL_MakeCurrent(window_->sdl(), window_->glContext());
    // GL objects go before the context that holds them.
    ui_.reset();
    stretch_.reset();
    debug_.reset();
    scene_.reset();
    view_.reset();
    target_.reset();
    window_.reset();
}

// A pixel budget overrides the fixed scale. The square root spreads the reduction over both axes:
// a 1000x2000 frame with a budget of 500000 pixels gives sqrt(0.25) = 0.5. The clamp has the last
// word, so a frame smaller than the budget stays at 1 and a huge one stops at 0.25.
float Frontend::renderScale() const {
    if (viewPixels_ <= 0) return renderScale_;
    const glm::ivec2 size = frameSize();
    const double pixels = static_cast<double>(size.x) * static_cast<double>(size.y);
    return clampRenderScale(static_cast<float>(std::sqrt(static_cast<double>(viewPixels_) / pixels)));
}

// The minimum of one pixel keeps the divisions in renderScale and canvasLayout away from zero, for
// example while a window has no drawable area.
glm::ivec2 Frontend::frameSize() const {
    if (fixedSize_) return glm::max(*fixedSize_, glm::ivec2(1));
    return glm::max(window_->drawableSize(), glm::ivec2(1));
}

CanvasLayout Frontend::canvasLayout() const {
    return CanvasLayout::fit({kCanvasWidth, kCanvasHeight}, glm::vec2(frameSize()));
}

bool Frontend::handle(const SDL_Event& event) {
    // Mouse positions are in window coordinates; the frame may be larger (high-density screens)
    // or fixed to another size.
    const glm::vec2 windowSize = glm::max(glm::vec2(window_->windowSize()), glm::vec2(1.0f));
    // In an 800x600 window with a 1600x1200 frame the factor is 2, so a click at x = 100 lands on
    // frame pixel 200.
    const glm::vec2 pixelsPerPoint = glm::vec2(frameSize()) / windowSize;
    // A shown ad, the consent form or the review sheet takes clicks and Escape before the game.
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        const glm::vec2 point = canvasLayout().toCanvas(glm::vec2(event.button.x, event.button.y) * pixelsPerPoint);
        if (sdkOverlayClick(engine_, point)) return true;
    }
    // Repeats from a held key skip the overlays, so one long press does not close several in a
    // row.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_ESCAPE && sdkOverlayEscape(engine_)) {
        return true;
    }
    switch (input_->handle(event, canvasLayout(), pixelsPerPoint)) {
        case InputBridge::Action::Quit:
            // False means that the player asked to quit; every other outcome keeps the window
            // open.
            return false;
        case InputBridge::Action::ToggleDebugView:
            debugView_ = !debugView_;
            engine_.log().info(std::string("render: debug view ") + (debugView_ ? "on" : "off"));
            return true;
        case InputBridge::Action::ToggleFullscreen:
            if (window_->setFullscreen(!window_->fullscreen(), engine_.log())) {
                engine_.log().info(std::string("render: full screen ") + (window_->fullscreen() ? "on" : "off"));
            }
            return true;
        case InputBridge::Action::None:
            return true;
    }
    return true;
}

bool Frontend::pumpEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // A quit does not end the loop, so the events queued behind it are still handled.
        if (!handle(event)) open = false;
    }
    return open;
}

void Frontend::render() {
    SDL_GL_MakeCurrent(window_->sdl(), window_->glContext());
    const glm::ivec2 size = frameSize();
    // The screen the game lays its edge-anchored elements out on is the frame drawn.
    engine_.screen().width = size.x;
    engine_.screen().height = size.y;
    const float scale = renderScale();
    const bool smallView = scale < 1.0f;
    // Off screen as a whole when the frame's size is not the window's, or when the frame itself
    // is multisampled; otherwise the window's own buffer takes the frame.
    drewIntoTarget_ = fixedSize_.has_value() || (!smallView && samples_ > 0);
    // With a small view the samples are spent in view_, and the stretched result needs none here.
    // If the buffers cannot be made, the frame is skipped.
    if (drewIntoTarget_ && !target_->ensure(size.x, size.y, smallView ? 0 : samples_)) return;
    auto bindFrame = [&] {
        if (drewIntoTarget_) {
            target_->bindForDrawing();
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, size.x, size.y);
        }
    };

    std::vector<UiOverlayLine> overlay;
    // Collected once, so the counts in the overlay and the shapes drawn come from the same state.
    const DebugContents contents = debugView_ ? collectDebugContents(engine_) : DebugContents{};
    if (debugView_) {
        // Triggers are part of shapes: 10 shapes with 3 triggers read as 7 colliders.
        overlay.push_back({"Debug view (F1): " + std::to_string(contents.shapes.size() - contents.triggers()) + " colliders, " +
                           std::to_string(contents.triggers()) + " triggers, " + std::to_string(contents.gizmos.spheres.size()) +
                           " markers"});
        if (!findView(engine_, 1.0f).hasCamera) overlay.push_back({"no active camera"});
    }
    // The player must see that progress is not kept (a full disk, a read-only data folder).
    if (std::string problem = engine_.prefs().saveProblem(); !problem.empty()) {
        overlay.push_back({"Your progress cannot be saved: " + problem});
    }
    // Laid out first, so that the 3D view can leave out what the interface paints over.
    ui_->setPressed(input_->pressedObject());
    ui_->setPanels(sdkOverlayPanels(engine_));
    ui_->prepare(engine_, canvasLayout(), size, overlay);

    ViewSetup view;
    if (smallView) {
        const glm::ivec2 viewSize = scaled(size, scale);
        if (!view_->ensure(viewSize.x, viewSize.y, samples_)) return;
        view_->bindForDrawing();
        view = scene_->draw(engine_, viewSize);
        // Drawn before the resolve, so the debug shapes are multisampled and stretched along with
        // the scene.
        if (debugView_) debug_->draw(*scene_, view, findLight(engine_), contents);
        view_->resolve();
        // Binding has to wait until here: view_ may still be the bound framebuffer with its
        // smaller viewport, and its texture must not be sampled while it is being drawn into.
        bindFrame();
        stretch_->draw(view_->colorTexture(), viewSize, size, ui_->opaqueCover());
    } else {
        bindFrame();
        view = scene_->draw(engine_, size);
        if (debugView_) debug_->draw(*scene_, view, findLight(engine_), contents);
    }
    // The interface relies on drawing order, so depth left by the scene must not hide it.
    glDisable(GL_DEPTH_TEST);
    ui_->render();
    // present and capture read the resolved picture, so it has to be finished here.
    if (drewIntoTarget_) target_->resolve();
}

// Call after render. The target is stretched to the window's current drawable size, which can
// differ from a fixed frame size.
void Frontend::present() {
    if (drewIntoTarget_) {
        const glm::ivec2 drawable = window_->drawableSize();
        target_->copyToWindow(drawable.x, drawable.y);
    }
    window_->swap();
}

PixelImage Frontend::capture() const {
    SDL_GL_MakeCurrent(window_->sdl(), window_->glContext());
    if (drewIntoTarget_) return target_->read();
    const glm::ivec2 size = frameSize();
    // A fixed size always sets drewIntoTarget_ in render, so here the frame size is the window's
    // drawable size. Capture such a frame before present swaps it away.
    return FrameTarget::readPixels(0, size.x, size.y);
}

}  // namespace mr
