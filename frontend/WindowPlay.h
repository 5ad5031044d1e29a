#pragma once
// Plays the engine's game in a window until the player closes it or the game quits: events in,
// a frame of the engine, the picture out, with sound when a device opens.
#include "frontend/Frontend.h"

namespace mr {

class Engine;

// The 3D view's pixels when the driver draws in software and the player named no render scale:
// 360x640, a third of a 1080x1920 window each way (so each pixel of the view makes an even block
// of 3x3), which keeps level 1 at 60 frames per second there on two raster threads (see
// docs/performance.md); smaller windows get a sharper view, up to full size.
constexpr int kSoftwareViewWidth = 360;
constexpr int kSoftwareViewHeight = 640;
constexpr int kSoftwareViewPixels = kSoftwareViewWidth * kSoftwareViewHeight;

// A visible, resizable window; when drawing in software, no multisampling, a 3D view of at
// most kSoftwareViewPixels and the raster threads spread over the CPUs, to keep the frame rate.
inline FrontendOptions defaultPlayFrontend() {
    FrontendOptions options;
    options.softwareSamples = 0;
    options.softwareViewPixels = kSoftwareViewPixels;
    options.spreadRasterThreads = true;
    return options;
}

struct PlayOptions {
    FrontendOptions frontend = defaultPlayFrontend();
    bool sound = true;
    // Stop after this much real frame time (0: run until closed), for smoke runs.
    double maxSeconds = 0.0;
};

// The engine's scene must already be loaded; its frame clock drives the frames. Returns the
// process exit status: 0 when closed or quit, 1 if the window could not open.
int playInWindow(Engine& engine, const PlayOptions& options);

}  // namespace mr
