#pragma once
// Draws the engine's current state once, off screen, and writes it as a PNG. Works without a
// display through SDL's offscreen driver (EGL on Mesa), and with one through a hidden window.
#include <filesystem>
#include <string>

namespace mr {

class Engine;

struct ScreenshotOptions {
    std::filesystem::path out;
    int width = 720;
    int height = 1280;
    int samples = 4;
    bool debugView = false;
    float renderScale = 1.0f;  // of the 3D view, 0.25 to 1
};

// False, with the reason in `error`, if no picture could be drawn or written.
bool writeScreenshot(Engine& engine, const ScreenshotOptions& options, std::string& error);

}  // namespace mr
