/*
 * Answers the drive session's screenshot request by drawing the engine's current state to a PNG
 * file and replying with the size, the scene and the frame number. Failures leave the handler as a
 * DriveFailure that carries a code and a message. Whether it can draw is settled at build time.
 */
#include "app/commands/DriveScreenshot.h"

#include "app/drive/DriveArgs.h"
#include "app/drive/DriveProtocol.h"
#include "engine/core/Engine.h"

#if MORPHRACE_HAS_RENDER
#include "frontend/Screenshot.h"
#endif

namespace mr::drive {

namespace {

using nlohmann::json;

json screenshot(DriveContext& c, const json& r) {
    const std::string out = requireString(r, "out");
    if (out.empty()) throw DriveFailure(kBadArgs, "\"out\": expected the PNG file to write");
#if MORPHRACE_HAS_RENDER
    ScreenshotOptions shot;
    shot.out = out;
    shot.width = static_cast<int>(integerArg(r, "width", 720, 1, 8192));
    shot.height = static_cast<int>(integerArg(r, "height", 1280, 1, 8192));
    shot.samples = static_cast<int>(integerArg(r, "samples", 4, 0, 16));
    shot.debugView = optionalBool(r, "debug_view").value_or(false);
    shot.renderScale = static_cast<float>(numberArg(r, "render_scale", 1.0, 0.25, 1.0));
    std::string error;
    if (!writeScreenshot(c.engine, shot, error)) throw DriveFailure(kIoError, error);
    return {{"wrote", out},
            {"width", shot.width},
            {"height", shot.height},
            {"scene", c.engine.scenes().GetActiveScene().name},
            {"frame", c.engine.time().frameCount()}};
#else
    (void)c;
    // The request is registered in builds without rendering too, so a client learns the reason
    // instead of meeting an unknown command.
    throw DriveFailure(kNotFound, "this build has no window front end (MORPHRACE_BUILD_RENDER is off): no screenshot");
#endif
}

}  // namespace

void addScreenshotRequest(DriveCommands& commands) {
    // The names listed match the arguments the handler reads; a new argument has to be added in
    // both places.
    commands.add("screenshot", {"out", "width", "height", "samples", "debug_view", "render_scale"}, screenshot);
}

}  // namespace mr::drive
