#pragma once
// An SDL window with an OpenGL 3.3 core context. Opening one also starts SDL's video; without a
// display (no X or Wayland server named in the environment) it can fall back to SDL's
// "offscreen" driver, which draws the same image through EGL without any window system.
#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace mr {

class Log;

struct WindowOptions {
    std::string title = "morphrace";
    int width = 540;
    int height = 960;
    bool visible = true;
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;  // the desktop's resolution, without changing the display mode
    // Use the offscreen driver when there is no display (and SDL_VIDEODRIVER does not choose).
    bool offscreenWithoutDisplay = false;
};

// A window for pictures nobody watches (screenshots, tests, benchmarks): hidden, of a fixed
// size, never waiting for the screen's refresh.
WindowOptions hiddenWindow(std::string title, glm::ivec2 size);

// True if the environment names a display server (DISPLAY or WAYLAND_DISPLAY).
bool displayNamed();

class RenderWindow {
public:
    // Null, after logging why, if SDL or the context could not start.
    static std::unique_ptr<RenderWindow> open(const WindowOptions& options, Log& log);
    ~RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    unsigned id() const;
    // Size in window coordinates (mouse positions) and in pixels (drawing); they differ on
    // high-density screens.
    glm::ivec2 windowSize() const;
    glm::ivec2 drawableSize() const;
    // The video driver SDL chose ("x11", "wayland", "offscreen", ...).
    std::string driverName() const;
    void setSize(int width, int height);
    bool fullscreen() const;
    // False, after logging why, if the window system refused.
    bool setFullscreen(bool on, Log& log);
    void swap();

private:
    RenderWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
};

}  // namespace mr
