/*
 * Calls the engine's runFrame in loops bounded by a frame count, unscaled time or a condition,
 * each also stopping once quitting is requested.
 */
#include "engine/run/HeadlessRunner.h"

#include "engine/core/Engine.h"

namespace mr {

void HeadlessRunner::step(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames && !engine_.quitRequested(); ++i) engine_.runFrame();
}

std::int64_t HeadlessRunner::advance(double seconds) {
    // The slack absorbs rounding: if ten steps of 0.1 add up to 0.9999999999999999, advancing 1.0
    // must not run an eleventh frame.
    const double target = engine_.time().unscaledTime() + seconds - 1e-9;
    std::int64_t frames = 0;
    while (engine_.time().unscaledTime() < target && !engine_.quitRequested()) {
        engine_.runFrame();
        ++frames;
    }
    return frames;
}

bool HeadlessRunner::until(const std::function<bool()>& done, double maxSeconds) {
    const double limit = engine_.time().unscaledTime() + maxSeconds - 1e-9;
    while (!done()) {
        // The condition is asked again here, so it must tolerate repeated calls.
        if (engine_.time().unscaledTime() >= limit || engine_.quitRequested()) return done();
        engine_.runFrame();
    }
    return true;
}

}  // namespace mr
