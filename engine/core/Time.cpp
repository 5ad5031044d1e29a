/*
 * Keeps the game clock, the fixed-step clock and the wall clock, all advanced from the real frame
 * length passed to beginFrame(). Each frame calls beginFrame() first, then loops on
 * beginFixedStep(), with endFixedStep() after each step it grants, until the fixed clock has
 * caught up with scaled time. The simulated wall clock rides on unscaled time, so neither the time
 * scale nor the long-frame cap slows it.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace mr {

void Time::setTimeScale(float scale) {
    if (!(scale > 0)) scale = 0;  // NaN too
    timeScale_ = scale > kMaximumTimeScale ? kMaximumTimeScale : scale;
}

void Time::beginFrame(double realDeltaSeconds) {
    // The negated test also catches NaN. Such a frame still counts in frameCount_ but moves no
    // clock.
    if (!(realDeltaSeconds > 0)) realDeltaSeconds = 0;
    ++frameCount_;
    fixedStepsThisFrame_ = 0;
    unscaledDeltaTime_ = static_cast<float>(realDeltaSeconds);
    unscaledTime_ += realDeltaSeconds;
    // The cap comes before the scale and touches game time only: a 1 s stall at scale 2 adds about
    // 0.667 s to time_ but a full second to unscaledTime_.
    const double capped = realDeltaSeconds > kMaximumDeltaTime ? kMaximumDeltaTime : realDeltaSeconds;
    deltaTime_ = static_cast<float>(capped * timeScale_);
    time_ += deltaTime_;
}

bool Time::beginFixedStep() {
    // A small tolerance keeps float drift from dropping a step that is due exactly now.
    if (fixedTime_ + kFixedDeltaTime > time_ + 1e-9) return false;
    if (fixedStepsThisFrame_ >= kMaximumFixedStepsPerFrame) {
        // Owed more than a frame may run: the steps still owed are dropped.
        fixedTime_ = time_;
        return false;
    }
    ++fixedStepsThisFrame_;
    // Advanced before the step's body runs, so time() inside the very first step reads 0.02, not
    // 0.
    fixedTime_ += kFixedDeltaTime;
    inFixedStep_ = true;
    return true;
}

void Time::setSimulatedUtc(std::int64_t utcStartSeconds, int tzOffsetMinutes) {
    // The simulated clock reads start + real time since start-up; keep the current reading.
    simulatedUtcStart_ = utcStartSeconds - static_cast<std::int64_t>(unscaledTime_);
    // Set to 1000 s when unscaledTime_ is 5.25, this stores 994750000; at 6.25 utcNow() then gives
    // 1001000000, one second later.
    simulatedStartMicros_ = utcStartSeconds * 1'000'000 - std::llround(unscaledTime_ * 1e6);
    simulatedTzOffset_ = tzOffsetMinutes;
}

UtcTime Time::utcNow() const {
    if (simulatedUtcStart_) return {simulatedStartMicros_ + std::llround(unscaledTime_ * 1e6)};
    return {std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count()};
}

std::int64_t Time::utcNowSeconds() const {
    if (simulatedUtcStart_) return *simulatedUtcStart_ + static_cast<std::int64_t>(unscaledTime_);
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int Time::localOffsetMinutes() const {
    if (simulatedUtcStart_) return simulatedTzOffset_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

double RealFrameClock::nextFrameSeconds() {
    const auto now = std::chrono::steady_clock::now();
    // The first call has no earlier reading and returns 0. The steady clock keeps changes of the
    // system time out of frame lengths.
    double dt = last_ ? std::chrono::duration<double>(now - *last_).count() : 0.0;
    last_ = now;
    return dt;
}

std::optional<std::int64_t> parseUtcTimestamp(const char* text) {
    if (!text) return std::nullopt;
    int y, mo, d, h, mi, s;
    char z = 0;
    int consumed = 0;
    // %n is not counted in the result, so a full match is 7. The test for 7 must come first: after
    // a shorter match some of these variables are unset.
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &y, &mo, &d, &h, &mi, &s, &z, &consumed) != 7 || z != 'Z' ||
        text[consumed] != '\0') {
        return std::nullopt;
    }
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || h < 0 || mi < 0 || s < 0) {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // timegm carries excess days over instead of failing: February 30 becomes a day in March,
    // which the read-back exposes.
    const std::time_t t = timegm(&tm);
    std::tm back{};
    gmtime_r(&t, &back);
    if (back.tm_mday != d || back.tm_mon != mo - 1) return std::nullopt;  // e.g. February 30
    return static_cast<std::int64_t>(t);
}

}  // namespace mr
