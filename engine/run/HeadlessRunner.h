#pragma once
// Steps an engine's frame loop without a window: a number of frames, a span of frame time, or
// until a condition holds.
#include <cstdint>
#include <functional>

namespace mr {

class Engine;

class HeadlessRunner {
public:
    explicit HeadlessRunner(Engine& engine) : engine_(engine) {}

    void step(std::int64_t frames = 1);
    // Whole frames until at least `seconds` of real frame time have passed; returns the frames run.
    std::int64_t advance(double seconds);
    // Steps until `done` holds (checked before each frame) or `maxSeconds` of real frame time pass.
    // Returns whether it held.
    bool until(const std::function<bool()>& done, double maxSeconds);

private:
    Engine& engine_;
};

}  // namespace mr
