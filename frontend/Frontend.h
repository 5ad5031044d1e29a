#pragma once
// The game in a window: draws what the engine holds (3D view, user interface, the debug view when
// it is on), shows it in the window, and turns window events into engine input. It changes game
// state only through the engine's input and focus calls.
//
// Where a frame is drawn: straight into the window when nothing needs more; into an off-screen
// frame when its size is fixed (screenshots, tests: the picture must not depend on the window)
// or it is multisampled; and the 3D view alone into a smaller off-screen frame when the render
// scale is below 1, stretched to full size before the user interface is drawn at full size.
#include "frontend/CanvasLayout.h"
#include "frontend/PixelImage.h"
#include "frontend/RenderWindow.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>

union SDL_Event;

namespace mr {

class DebugRenderer;
class Engine;
class FrameTarget;
class InputBridge;
class SceneRenderer;
class UiRenderer;
class ViewStretch;

struct FrontendOptions {
    WindowOptions window;
    // Size of the drawn frame in pixels; by default it follows the window's drawable size.
    std::optional<glm::ivec2> frameSize;
    int samples = 4;  // multisampling of the 3D view; 0 or 1 turns it off
    // Multisampling when the driver draws in software (Mesa's llvmpipe), where it costs about as
    // much again as the rest of the frame; negative: as `samples`.
    int softwareSamples = -1;
    // Resolution of the 3D view against the frame's, 0.25 to 1 (the user interface is always
    // drawn at full resolution).
    float renderScale = 1.0f;
    // When the driver draws in software, where a frame's cost grows with its pixels, and this is
    // above 0: the 3D view gets at most this many pixels, whatever the frame's size (its render
    // scale follows the frame, 0.25 to 1). Takes the place of `renderScale`.
    int softwareViewPixels = 0;
    // When the driver draws in software: pin its raster threads one to a CPU if it has no spare
    // CPU (see frontend/RasterThreads.h). Changes the threads of the whole process, so it is for
    // the player's window, not for tests that share a process.
    bool spreadRasterThreads = false;
    bool debugView = false;
};

// Render scales outside 0.25 to 1 are brought inside.
float clampRenderScale(float scale);

class Frontend {
public:
    // Null, after logging why, if the window or the drawing could not start.
    static std::unique_ptr<Frontend> open(Engine& engine, const FrontendOptions& options);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // Handles every pending window event; false once the player closed the window.
    bool pumpEvents();
    // Handles one event (pumpEvents calls it for each).
    bool handle(const SDL_Event& event);

    // Draws the engine's current state.
    void render();
    // Shows the last drawn frame in the window.
    void present();
    // The last drawn frame, top row first (when drawn into the window: only until present()).
    PixelImage capture() const;
    // The 3D view's resolution against the frame's, for the frame's current size.
    float renderScale() const;

    bool debugView() const { return debugView_; }
    void setDebugView(bool on) { debugView_ = on; }
    glm::ivec2 frameSize() const;
    // Where the reference canvas sits in the frame.
    CanvasLayout canvasLayout() const;
    RenderWindow& window() { return *window_; }

private:
    explicit Frontend(Engine& engine);

    Engine& engine_;
    std::optional<glm::ivec2> fixedSize_;
    int samples_ = 0;
    float renderScale_ = 1.0f;
    int viewPixels_ = 0;  // a pixel budget for the 3D view; 0: renderScale_ holds
    bool debugView_ = false;
    bool drewIntoTarget_ = false;  // the last frame is in target_, not in the window
    std::unique_ptr<RenderWindow> window_;
    std::unique_ptr<FrameTarget> target_;  // the whole frame, when it is drawn off screen
    std::unique_ptr<FrameTarget> view_;    // the 3D view, when it is drawn smaller
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<DebugRenderer> debug_;
    std::unique_ptr<ViewStretch> stretch_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<InputBridge> input_;
};

}  // namespace mr
