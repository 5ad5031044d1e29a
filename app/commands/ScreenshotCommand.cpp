// `morphrace screenshot --out FILE.png`: the game's picture after a scripted, repeatable run,
// drawn off screen (a hidden window under X, SDL's offscreen driver without a display).
#include "app/Launch.h"
#include "app/ScratchDataDir.h"
#include "app/commands/CommandTable.h"
#include "app/commands/Commands.h"
#include "app/commands/NumberChecks.h"

#if MORPHRACE_HAS_RENDER
#include "app/drive/DriveProtocol.h"
#include "app/drive/DriveSession.h"
#include "app/drive/RequestLine.h"
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"
#include "frontend/Screenshot.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#endif

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace mr::app {

namespace {

// These defaults apply when an option is left out. The help texts in addScreenshotCommand repeat
// them by hand, so change both together.
struct ScreenshotArgs {
    LaunchOptions launch;
    std::string out;
    std::string script;
    double seconds = 0.0;
    int width = 720;
    int height = 1280;
    int samples = 4;
    bool debugView = false;
    float renderScale = 1.0f;
};

#if MORPHRACE_HAS_RENDER

// Runs the driver commands of `file`, one JSON request a line. False, after saying which line
// failed and why, if one could not be read or did not succeed.
bool runScript(Engine& engine, const std::string& file) {
    // Passing ec selects the is_directory overload that reports trouble through it instead of
    // throwing, so a missing file ends in the message below.
    std::error_code ec;
    std::ifstream in(file);
    // A folder opens as a stream that just reads nothing: name it instead of running nothing.
    if (!in || std::filesystem::is_directory(file, ec)) {
        std::fprintf(stderr, "morphrace screenshot: --script: cannot read '%s'%s\n", file.c_str(),
                     std::filesystem::is_directory(file, ec) ? " (it is a folder)" : "");
        return false;
    }
    drive::DriveCommands commands;
    drive::addCoreCommands(commands);
    // One session serves the whole script, so each line acts on the engine as the lines before it
    // left it.
    drive::DriveSession session(engine, commands);
    std::string line;
    int number = 0;
    for (;;) {
        const drive::LineRead read = drive::readRequestLine(in, line);
        if (read == drive::LineRead::End) break;
        // Counted before the blank-line test, so the number in a message matches the line in the
        // file even when blank lines come before it.
        ++number;
        if (read == drive::LineRead::TooLong) {
            std::fprintf(stderr, "morphrace screenshot: %s:%d: the line is longer than %zu bytes\n", file.c_str(), number,
                         drive::kMaxRequestBytes);
            return false;
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string reply = session.handle(line);
        // The last argument turns parse exceptions off: a reply that is not JSON comes back as a
        // discarded value. That, and an object without "ok", count as failure.
        const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
        if (parsed.is_discarded() || !parsed.value("ok", false)) {
            std::fprintf(stderr, "morphrace screenshot: %s:%d: %s\n", file.c_str(), number, reply.c_str());
            return false;
        }
        // Once the session is finished the remaining lines are not read, and the script still
        // counts as a success.
        if (session.finished()) break;
    }
    // A read error can end the loop just as the end of the file does. Without this test a script
    // cut short would pass as fully run.
    if (in.bad()) {
        std::fprintf(stderr, "morphrace screenshot: --script: reading '%s' failed after line %d\n", file.c_str(), number);
        return false;
    }
    return true;
}

// Runs in a fixed order: options, data folder, launch, script, extra game time, picture. Refused
// options and a failed launch give 2; trouble with the tool defaults, the scene, the script or the
// picture gives 1.
int takeScreenshot(const ScreenshotArgs& args) {
    // isfinite is needed because NaN < 0 and NaN > 3600 are both false, so the two comparisons
    // alone would let a NaN through.
    if (!std::isfinite(args.seconds) || args.seconds < 0 || args.seconds > 3600) {
        std::fprintf(stderr, "morphrace screenshot: --seconds: expected 0 to 3600 seconds of game time, got %g\n", args.seconds);
        return 2;
    }
    // A copy, because args is const and the tool's defaults are filled in here.
    LaunchOptions launchOptions = args.launch;
    // Declared before settings and engine, so it is destroyed after them and a folder it holds
    // outlasts the engine.
    std::unique_ptr<ScratchDataDir> scratch;
    if (!applyToolDefaults(launchOptions, "screenshot", scratch)) return 1;
    auto settings = checkLaunchOptions(launchOptions, "screenshot");
    if (!settings) return 2;
    auto engine = launch(*settings, "screenshot");
    if (!engine) return 2;
    if (!engine->scenes().GetActiveScene().isValid()) {
        std::fprintf(stderr, "morphrace screenshot: no scene loaded (see the log above); no picture written\n");
        return 1;
    }
    // The script runs before --seconds is applied, so that time counts from where the script
    // stopped.
    if (!args.script.empty() && !runScript(*engine, args.script)) return 1;
    HeadlessRunner runner(*engine);
    // This applies after a script too: if advance runs no frame, one more frame follows the
    // script's last one before the picture is drawn.
    if (runner.advance(args.seconds) == 0) runner.step(1);  // at least one frame, so Start has run

    std::string error;
    // Filled by position, so the order must follow the members of ScreenshotOptions; swapping
    // width and height would still compile.
    const ScreenshotOptions shot{args.out, args.width, args.height, args.samples, args.debugView, args.renderScale};
    if (!writeScreenshot(*engine, shot, error)) {
        std::fprintf(stderr, "morphrace screenshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("morphrace screenshot: wrote %s (%dx%d, scene '%s', frame %lld)\n", args.out.c_str(), args.width,
                args.height, engine->scenes().GetActiveScene().name.c_str(),
                static_cast<long long>(engine->time().frameCount()));
    return 0;
}

#else

// The command is registered in this build as well, so its options are still parsed and the user
// learns why there is no picture.
int takeScreenshot(const ScreenshotArgs&) {
    std::fprintf(stderr, "morphrace screenshot: this build has no window front end (MORPHRACE_BUILD_RENDER is off)\n");
    return 1;
}

#endif

}  // namespace

void addScreenshotCommand(CommandTable& table) {
    // The options below write into this object when the command line is parsed, after this
    // function has returned. The lambda's copy of the shared pointer keeps it alive until then and
    // for the run.
    auto args = std::make_shared<ScreenshotArgs>();
    CLI::App& cmd = table.add("screenshot", "Write the game's picture as PNG after a repeatable run, drawn off screen",
                              [args] { return takeScreenshot(*args); });
    cmd.add_option("--out", args->out, "PNG file to write")->required();
    cmd.add_option("--seconds", args->seconds, "Game time to run on the fixed frame clock first (default 0: one frame)")
        ->check(numberFrom(0.0, 3600.0, "seconds of game time"));
    cmd.add_option("--script", args->script, "Driver commands to run first, one JSON request per line (see docs/automation.md)");
    cmd.add_option("--width", args->width, "Picture width in pixels (default 720)")->check(wholeNumberFrom(1, 8192));
    cmd.add_option("--height", args->height, "Picture height in pixels (default 1280)")->check(wholeNumberFrom(1, 8192));
    cmd.add_option("--samples", args->samples, "Multisampling of the 3D view, 0 to turn it off (default 4)")->check(wholeNumberFrom(0, 16));
    cmd.add_flag("--debug-view", args->debugView, "Draw colliders, trigger volumes and editor markers too");
    cmd.add_option("--render-scale", args->renderScale,
                   "Resolution of the 3D view against the picture's, 0.25 to 1, as `play --render-scale` draws it (default 1)")
        ->check(numberFrom(0.25, 1.0, "(the 3D view's share of the picture's resolution)"));
    addLaunchOptions(cmd, args->launch, toolLaunchHelp());
    cmd.footer(dataFolderNote());
}

}  // namespace mr::app
