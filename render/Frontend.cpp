/*
 * Ties the window, the off-screen frame and the renderers together. Frontend::open creates the
 * window with its GL context first, then what lives in that context, and returns null if the
 * window, the frame or the scene renderer fails. A frame then runs pumpEvents, render, present:
 * events go in, the scene, debug shapes and UI are drawn into the target, and the resolved result
 * is copied to the window. capture reads the same target, so it needs a finished render. Drawing
 * and click mapping both take their size from frameSize, which keeps them in step.
 */
#include "render/SdkOverlays.h"
#include "render/Frontend.h"

#include "render/DebugRenderer.h"
#include "render/FrameTarget.h"
#include "render/InputBridge.h"
#include "render/SceneRenderer.h"
#include "render/UiRenderer.h"

#include "engine/core/Engine.h"
#include "engine/ui/Rect.h"

#include <SDL.h>

#include <string>

namespace mr {

namespace {

// Searches for Mesa's software rasteriser names inside the string, because GL_RENDERER usually
// carries further details around the name.
bool isSoftwareRenderer(const std::string& renderer) {
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("swrast") != std::string::npos;
}

}  // namespace

Frontend::Frontend(Engine& engine) : engine_(engine) {}

std::unique_ptr<Frontend> Frontend::open(Engine& engine, const FrontendOptions& options) {
    std::unique_ptr<Frontend> f(new Frontend(engine));
    f->fixedSize_ = options.frameSize;
    f->samples_ = options.samples;
    f->debugView_ = options.debugView;
    f->window_ = RenderWindow::open(options.window, engine.log());
    if (!f->window_) return nullptr;
    // glGetString needs a current context, so this has to follow the opening of the window.
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A negative softwareSamples leaves the requested sample count alone, even on a software
    // renderer.
    if (options.softwareSamples >= 0 && isSoftwareRenderer(renderer)) f->samples_ = options.softwareSamples;
    f->target_ = std::make_unique<FrameTarget>();
    const glm::ivec2 size = f->frameSize();
    if (!f->target_->ensure(size.x, size.y, f->samples_)) {
        engine.log().warning("render: no multisampled frame of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                             "; drawing without multisampling");
        // Stored as well as passed on, because render hands samples_ to ensure every frame and
        // would otherwise ask for the refused buffers again.
        f->samples_ = 0;
        if (!f->target_->ensure(size.x, size.y, 0)) {
            engine.log().error("render: cannot create a frame of " + std::to_string(size.x) + "x" + std::to_string(size.y));
            return nullptr;
        }
    }
    f->scene_ = std::make_unique<SceneRenderer>(engine.log());
    if (!f->scene_->ready()) return nullptr;
    f->debug_ = std::make_unique<DebugRenderer>();
    f->ui_ = std::make_unique<UiRenderer>(engine.log());
    f->input_ = std::make_unique<InputBridge>(engine);
    engine.log().info("render: window open on " + f->window_->driverName() + " (" + renderer + "), frame " +
                      std::to_string(size.x) + "x" + std::to_string(size.y) + ", " + std::to_string(f->samples_) + " samples");
    return f;
}

Frontend::~Frontend() {
    // GL deletions act on the current context, so this one is made current first. A failed open
    // also ends here; if it has no window, nothing else was built either.
    if (window_) SDL_GL_MakeCurrent(window_->sdl(), window_->glContext());
    // GL objects go before the context that holds them.
    ui_.reset();
    debug_.reset();
    scene_.reset();
    target_.reset();
    window_.reset();
}

glm::ivec2 Frontend::frameSize() const {
    // A fixed size wins over the window's. The floor of 1 keeps a zero-sized window from asking
    // for an empty frame.
    if (fixedSize_) return glm::max(*fixedSize_, glm::ivec2(1));
    return glm::max(window_->drawableSize(), glm::ivec2(1));
}

CanvasLayout Frontend::canvasLayout() const {
    return CanvasLayout::fit({kCanvasWidth, kCanvasHeight}, glm::vec2(frameSize()));
}

// Returns false for a quit alone; true means keep running, whether or not something used the
// event.
bool Frontend::handle(const SDL_Event& event) {
    // Mouse positions are in window coordinates; the frame may be larger (high-density screens)
    // or fixed to another size.
    const glm::vec2 windowSize = glm::max(glm::vec2(window_->windowSize()), glm::vec2(1.0f));
    // A window 1280 wide with a frame of 2560 gives 2, so a click at x = 100 lands on frame pixel
    // 200.
    const glm::vec2 pixelsPerPoint = glm::vec2(frameSize()) / windowSize;
    // A shown ad, the consent form or the review sheet takes clicks and Escape before the game.
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        const glm::vec2 point = canvasLayout().toCanvas(glm::vec2(event.button.x, event.button.y) * pixelsPerPoint);
        if (sdkOverlayClick(engine_, point)) return true;
    }
    // The overlay call stands last so that it runs for a fresh Escape press only; repeats of a
    // held key go on to the input bridge.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_ESCAPE && sdkOverlayEscape(engine_)) {
        return true;
    }
    switch (input_->handle(event, canvasLayout(), pixelsPerPoint)) {
        case InputBridge::Action::Quit:
            return false;
        case InputBridge::Action::ToggleDebugView:
            debugView_ = !debugView_;
            engine_.log().info(std::string("render: debug view ") + (debugView_ ? "on" : "off"));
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
        // The queue is drained even after a quit, and no later event can turn the result back to
        // true.
        if (!handle(event)) open = false;
    }
    return open;
}

void Frontend::render() {
    SDL_GL_MakeCurrent(window_->sdl(), window_->glContext());
    const glm::ivec2 size = frameSize();
    // If the buffers are refused, the whole frame is skipped and the engine keeps its previous
    // screen size.
    if (!target_->ensure(size.x, size.y, samples_)) return;
    // The screen the game lays its edge-anchored elements out on is the frame drawn.
    engine_.screen().width = size.x;
    engine_.screen().height = size.y;
    target_->bindForDrawing();
    const ViewSetup view = scene_->draw(engine_, size);
    std::vector<UiOverlayLine> overlay;
    if (debugView_) {
        const DebugContents contents = collectDebugContents(engine_);
        debug_->draw(*scene_, view, findLight(engine_), contents);
        // Triggers are counted among the shapes, hence the subtraction: 12 shapes with 3 triggers
        // read as 9 colliders, 3 triggers.
        overlay.push_back({"Debug view (F1): " + std::to_string(contents.shapes.size() - contents.triggers()) + " colliders, " +
                           std::to_string(contents.triggers()) + " triggers, " + std::to_string(contents.gizmos.spheres.size()) +
                           " markers"});
        if (!view.hasCamera) overlay.push_back({"no active camera"});
    }
    // The UI is layered by draw order, so depth left by the scene must not hide it.
    glDisable(GL_DEPTH_TEST);
    // The pressed element and the panels are state for the next UI draw, so both are set before
    // it.
    ui_->setPressed(input_->pressedObject());
    ui_->setPanels(sdkOverlayPanels(engine_));
    ui_->draw(engine_, canvasLayout(), size, overlay);
    target_->resolve();
}

void Frontend::present() {
    // The copy fills the window's own pixels, whose count can differ from frameSize when the frame
    // is fixed.
    const glm::ivec2 drawable = window_->drawableSize();
    target_->copyToWindow(drawable.x, drawable.y);
    window_->swap();
}

PixelImage Frontend::capture() const {
    SDL_GL_MakeCurrent(window_->sdl(), window_->glContext());
    return target_->read();
}

}  // namespace mr
