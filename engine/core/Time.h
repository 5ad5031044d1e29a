#pragma once
// Frame time, the process-wide time scale, fixed steps and the wall clock (UTC and local offset).
#include "engine/core/UtcTime.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace mr {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // A long frame (a stall, a breakpoint) counts as at most this much scaled time.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    // The fastest the game clock may run. At this scale a frame of kMaximumDeltaTime is
    // kMaximumTimeScale * kMaximumDeltaTime / kFixedDeltaTime fixed steps; beyond it a single
    // frame would run for minutes.
    static constexpr float kMaximumTimeScale = 100.0f;
    // Fixed steps one frame may run; a frame that is owed more drops the rest (physics falls
    // behind the game clock) instead of never ending.
    static constexpr int kMaximumFixedStepsPerFrame = 2000;

    float timeScale() const { return timeScale_; }
    // Clamped to 0..kMaximumTimeScale; NaN counts as 0.
    void setTimeScale(float scale);
    static bool validTimeScale(float scale) { return scale >= 0 && scale <= kMaximumTimeScale; }

    // Scaled frame time; inside a fixed step, the fixed step's length.
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    std::int64_t frameCount() const { return frameCount_; }

    // Wall clock. Real by default; simulated (a start that then advances with the frames'
    // real time) when set, so tests and the automation driver control dates.
    void setSimulatedUtc(std::int64_t utcStartSeconds, int tzOffsetMinutes);
    // Seconds since 1970-01-01T00:00:00Z.
    std::int64_t utcNowSeconds() const;
    // Offset of local time from UTC, minutes (east positive).
    int localOffsetMinutes() const;
    std::int64_t localNowSeconds() const { return utcNowSeconds() + std::int64_t{localOffsetMinutes()} * 60; }
    // The same clock to the microsecond (the simulated one advances by the frames' exact real time).
    UtcTime utcNow() const;

    // Frame loop use.
    void beginFrame(double realDeltaSeconds);
    bool beginFixedStep();  // true if another fixed step is due; enters it
    void endFixedStep() { inFixedStep_ = false; }

private:
    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    std::int64_t frameCount_ = 0;
    int fixedStepsThisFrame_ = 0;
    bool inFixedStep_ = false;
    std::optional<std::int64_t> simulatedUtcStart_;
    std::int64_t simulatedStartMicros_ = 0;
    int simulatedTzOffset_ = 0;
};

// Supplies the real length of each frame.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double nextFrameSeconds() = 0;
};

// Every frame lasts the same: repeatable runs for tests, headless play and the driver.
class FixedFrameClock final : public FrameClock {
public:
    explicit FixedFrameClock(double frameSeconds = 1.0 / 60.0) : frame_(frameSeconds) {}
    double nextFrameSeconds() override { return frame_; }
    double frameSeconds() const { return frame_; }

private:
    double frame_;
};

// Measures the time since the previous frame.
class RealFrameClock final : public FrameClock {
public:
    double nextFrameSeconds() override;

private:
    std::optional<std::chrono::steady_clock::time_point> last_;
};

// Parses "YYYY-MM-DDTHH:MM:SSZ" into seconds since the epoch.
std::optional<std::int64_t> parseUtcTimestamp(const char* text);

}  // namespace mr
