/*
 * Opens the window, then repeats events, engine frame, render and present until the window closes,
 * the game quits or the time limit passes.
 */
#include "frontend/WindowPlay.h"

#include "frontend/AudioOutput.h"

#include "engine/core/Engine.h"

#include <optional>

namespace mr {

int playInWindow(Engine& engine, const PlayOptions& options) {
    std::unique_ptr<Frontend> frontend = Frontend::open(engine, options.frontend);
    if (!frontend) return 1;
    std::optional<AudioOutput> sound;
    if (options.sound) sound.emplace(engine);
    // The limit counts from here, as the engine's clock need not start at zero.
    const double start = engine.time().unscaledTime();
    while (frontend->pumpEvents()) {
        engine.runFrame();
        // Leaves before drawing, so the frame that asks to quit is run but not shown.
        if (engine.quitRequested()) break;
        frontend->render();
        frontend->present();
        // The small margin keeps sums of frame lengths (0.1 + 0.1 + ...) from adding a frame.
        if (options.maxSeconds > 0 && engine.time().unscaledTime() - start >= options.maxSeconds - 1e-9) break;
    }
    engine.log().info("render: window closed after " + std::to_string(engine.time().frameCount()) + " frames");
    return 0;
}

}  // namespace mr
