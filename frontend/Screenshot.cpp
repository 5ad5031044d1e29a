/*
 * Opens a hidden window of the asked size through Frontend, renders the engine's state into it
 * once and hands the captured frame to the PNG writer.
 */
#include "frontend/Screenshot.h"

#include "frontend/Frontend.h"

#include "engine/core/Engine.h"

namespace mr {

bool writeScreenshot(Engine& engine, const ScreenshotOptions& options, std::string& error) {
    // Checked before any window is opened, so a zero, negative or oversized side never reaches the
    // window or the frame size.
    if (options.width < 1 || options.height < 1 || options.width > 8192 || options.height > 8192) {
        error = "the picture size must be 1 to 8192 pixels a side, not " + std::to_string(options.width) + "x" +
                std::to_string(options.height);
        return false;
    }
    FrontendOptions frontend;
    frontend.window = hiddenWindow("morphrace screenshot", {options.width, options.height});
    frontend.window.offscreenWithoutDisplay = true;
    frontend.frameSize = glm::ivec2(options.width, options.height);
    frontend.samples = options.samples;
    frontend.debugView = options.debugView;
    frontend.renderScale = options.renderScale;
    std::unique_ptr<Frontend> f = Frontend::open(engine, frontend);
    if (!f) {
        error = "no OpenGL 3.3 window could be opened (see the log above)";
        return false;
    }
    f->render();
    // capture() must follow render(), which draws the frame it hands over.
    return writePng(f->capture(), options.out, error);
}

}  // namespace mr
