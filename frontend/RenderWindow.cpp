/*
 * Opens an SDL window with its OpenGL context and forwards later queries and changes to SDL.
 * open() goes through driver choice, video start, context attributes, window and context in that
 * order, noting each acquired resource in the object. A failure at any stage returns null, and the
 * destructor releases just what was reached. An object handed to a caller therefore has both a
 * window and a context, which the other methods rely on without checking.
 */
#include "frontend/RenderWindow.h"

#include "frontend/WindowIcon.h"

#include "frontend/DriverQuirks.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <utility>

namespace mr {

// offscreenWithoutDisplay keeps its default of false, so a caller that must run without a display
// sets it on the result.
WindowOptions hiddenWindow(std::string title, glm::ivec2 size) {
    WindowOptions options;
    options.title = std::move(title);
    options.width = size.x;
    options.height = size.y;
    options.visible = false;
    options.resizable = false;
    options.vsync = false;
    return options;
}

bool displayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as naming no display.
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::unique_ptr<RenderWindow> RenderWindow::open(const WindowOptions& options, Log& log) {
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<RenderWindow> w(new RenderWindow());
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // The hint must be set before video starts, since that is when SDL picks its driver. If
    // Wayland is named, alone or beside X, no hint is given and SDL decides.
    if (chosen == nullptr || *chosen == '\0') {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (options.offscreenWithoutDisplay && !displayNamed()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Only X is named: go straight to it rather than probing Wayland (which complains).
        else if (displayNamed() && (wayland == nullptr || *wayland == '\0')) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    keepGraphicsDriverLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.error(std::string("render: cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    // Set only after success, so the destructor's quit pairs with this start.
    w->videoStarted_ = true;
    // SDL reads these attributes when it creates the window and context, so they have to come
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames that need nothing more are drawn straight into the window, depth test included.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Without the high-DPI flag drawableSize() would not show the extra pixels of a dense screen.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (w->window_ == nullptr) {
        log.error(std::string("render: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    setGameIcon(w->window_);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr) {
        log.error(std::string("render: cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // epoxy needs a current context to answer, hence the call above. It gives major * 10 + minor:
    // 3.1 reads as 31 and is turned down, 4.6 reads as 46 and passes.
    if (epoxy_gl_version() < 33) {
        log.error("render: OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version()));
        return nullptr;
    }
    // The interval belongs to the current context, so this too must follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return w;
}

RenderWindow::~RenderWindow() {
    // Released in reverse order of creation; the checks cover an open() that stopped halfway.
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned RenderWindow::id() const { return SDL_GetWindowID(window_); }

// SDL's desktop flag contains the plain full-screen bit, so either kind of full screen gives true.
bool RenderWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool RenderWindow::setFullscreen(bool on, Log& log) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) return true;
    // Appended, not concatenated: GCC 12 reports a false bounds error for the temporaries of
    // `std::string(a) + b + c` once this is inlined beside other files (bug 105329).
    std::string message = on ? "render: cannot enter full screen: " : "render: cannot leave full screen: ";
    message += SDL_GetError();
    log.warning(message);
    return false;
}

glm::ivec2 RenderWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 RenderWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

std::string RenderWindow::driverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    // SDL gives null while no video driver is running, and a std::string must not be built from
    // null.
    return name != nullptr ? name : "";
}

void RenderWindow::setSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

// With vsync on, this call may wait for the screen's refresh.
void RenderWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace mr
