// step, advance, until: the only commands that move the game's clock.
#include "app/drive/DriveArgs.h"
#include "app/drive/DriveProtocol.h"
#include "app/drive/UntilSandbox.h"
#include "engine/core/Engine.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace mr::drive {

namespace {

using nlohmann::json;

// Bounds a single command so a typo cannot stall the session for hours.
constexpr std::int64_t kMaxFramesPerCommand = 1'000'000;

// The common reply of the three commands; "quitRequested" appears only when it is true, so a
// client must read its absence as false.
json clockResult(const Engine& e) {
    json r{{"frame", e.time().frameCount()}, {"time", e.time().time()}, {"realtime", e.time().realtimeSinceStartup()}};
    if (e.quitRequested()) r["quitRequested"] = true;
    return r;
}

// Falls back to 1/60 s when the engine's clock is not a FixedFrameClock.
double frameSeconds(Engine& e) {
    // The driver runs on a fixed clock; its frame length says how many frames a span takes.
    if (auto* fixed = dynamic_cast<FixedFrameClock*>(&e.frameClock())) return fixed->frameSeconds();
    return 1.0 / 60.0;
}

// The longest span the frame limit can cover: at 1/60 s a frame, 1,000,000 frames are about 16,667
// s.
double maxSeconds(Engine& e) { return static_cast<double>(kMaxFramesPerCommand) * frameSeconds(e); }

// Whole frames until at least `seconds` of real frame time have passed.
void advanceBy(Engine& e, double seconds) {
    // The small allowance absorbs rounding in the summed frame times. For 0.5 s at 1/60 s, a sum a
    // hair under 0.5 after 30 frames would otherwise cost a 31st.
    const double target = e.time().realtimeSinceStartup() + seconds - 1e-9;
    for (std::int64_t n = 0; e.time().realtimeSinceStartup() < target && n < kMaxFramesPerCommand; ++n) e.runFrame();
}

json step(DriveContext& c, const json& r) {
    // With 0 frames nothing runs and the reply just reports the clock.
    const std::int64_t frames = integerArg(r, "frames", 1, 0, kMaxFramesPerCommand);
    for (std::int64_t i = 0; i < frames; ++i) c.engine.runFrame();
    return clockResult(c.engine);
}

json advance(DriveContext& c, const json& r) {
    if (!arg(r, "seconds")) throw DriveFailure(kBadArgs, "\"seconds\": expected the span of frame time to run");
    advanceBy(c.engine, numberArg(r, "seconds", 0, 0, maxSeconds(c.engine)));
    return clockResult(c.engine);
}

json until(DriveContext& c, const json& r) {
    Engine& e = c.engine;
    const double limit = numberArg(r, "max_seconds", 10.0, 0, maxSeconds(e));
    // Counts the conditions in the request. Each one found overwrites holds, so the count must be
    // checked before holds is used.
    int given = 0;
    std::function<bool()> holds;
    if (auto scene = optionalString(r, "scene")) {
        ++given;
        // An unknown scene is refused at once, since waiting for it could only run into the time
        // limit.
        if (e.scenes().indexOf(*scene) < 0) throw DriveFailure(kBadArgs, "\"scene\": no scene named '" + *scene + "' in the build list");
        holds = [&e, name = *scene] { return e.scenes().GetActiveScene().isValid() && e.scenes().GetActiveScene().name == name; };
    }
    if (auto text = optionalString(r, "log")) {
        ++given;
        // The log position is taken once, while the request is read, so lines logged before this
        // command do not satisfy it.
        holds = [&e, text = *text, from = e.log().next()] { return e.log().contains(text, from); };
    }
    if (auto path = optionalString(r, "active")) {
        ++given;
        holds = [&e, path = *path] {
            const GameObject* o = e.findByPath(path);
            return o && o->activeInHierarchy();
        };
    }
    std::function<bool()> waitsInRealTime = [] { return false; };
    if (auto condition = sandboxUntil(e, r, given)) {
        holds = std::move(condition->holds);
        waitsInRealTime = std::move(condition->waitsInRealTime);
    }
    if (given != 1) {
        throw DriveFailure(kBadArgs, "expected exactly one of \"scene\", \"log\", \"active\", \"sandbox\", \"analytics\", \"remote\"");
    }

    const double start = e.time().realtimeSinceStartup();
    const double end = start + limit - 1e-9;
    // Real time spent holding the frames for a network answer is bounded by the same limit.
    const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    // Tested before the first frame, so a condition that already holds returns without moving the
    // clock. With max_seconds 0 this is the only test.
    bool reached = holds();
    for (std::int64_t n = 0; !reached && e.time().realtimeSinceStartup() < end && n < kMaxFramesPerCommand; ++n) {
        while (waitsInRealTime() && std::chrono::steady_clock::now() < wallEnd) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Once wallEnd has passed, frames run without waiting for the answer, so the loop still
        // ends by frame time or frame count.
        e.runFrame();
        reached = holds();
    }
    json result = clockResult(e);
    // Running out of time is not an error: the reply is normal with "reached" false, and the
    // client has to look at it.
    result["reached"] = reached;
    result["seconds"] = e.time().realtimeSinceStartup() - start;
    return result;
}

}  // namespace

void addClockCommands(DriveCommands& commands) {
    commands.add("step", {"frames"}, step);
    commands.add("advance", {"seconds"}, advance);
    std::vector<std::string> untilKeys = {"scene", "log", "active", "max_seconds"};
    // begin and end come from two separate calls, so sandboxUntilKeys must hand out the same list
    // each time.
    untilKeys.insert(untilKeys.end(), sandboxUntilKeys().begin(), sandboxUntilKeys().end());
    commands.add("until", untilKeys, until);
}

}  // namespace mr::drive
