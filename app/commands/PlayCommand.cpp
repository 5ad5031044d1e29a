// `morphrace play`: the game in a window from its first scene on, with sound. Headless (asked
// for, or without a display) it says so and the autoplay bot plays levels instead.
#include "app/Launch.h"
#include "app/commands/CommandTable.h"
#include "app/commands/Commands.h"
#include "app/commands/NumberChecks.h"
#include "app/commands/PlayAutoplay.h"
#include "engine/core/Engine.h"

#if MORPHRACE_HAS_RENDER
#include "frontend/RenderWindow.h"
#include "frontend/WindowPlay.h"
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace mr::app {

namespace {

struct PlayArgs {
    LaunchOptions launch;
    int width = 540;
    int height = 960;
    double seconds = 0.0;
    float renderScale = 0.0f;  // 0: the default for the renderer
    bool noSound = false;
    bool headless = false;
    bool fullscreen = false;
    AutoplayArgs autoplay;
};

// How a gamepad plays; the form buttons show the same names while a pad is in use.
const std::string kGamepadHelp =
    "Gamepad: A, B, X, Y, then the d-pad's up, right, down and left select the form buttons 1-8 (row by row, as the\n"
    "keys 1-8 do); the same with the left shoulder (LB) held the buttons 9-16 (keys 9, 0, Q-Y); A, B, X with the right\n"
    "shoulder (RB) held the buttons 17-19 (keys U, I, O). While a pad is in use each button shows its pad button\n"
    "(\"LB A\": hold LB, press A; Up, Rt, Dn, Lt: the d-pad). Start pauses and resumes.\n\n";

std::string renderScaleHelp() {
    std::string help = "Resolution of the 3D view against the window's, 0.25 to 1; the user interface stays sharp (default 1";
#if MORPHRACE_HAS_RENDER
    help += "; when the driver draws in software, what gives the 3D view at most " + std::to_string(kSoftwareViewWidth) + "x" +
            std::to_string(kSoftwareViewHeight) + " pixels; the log line \"render: window open\" names it";
#endif
    return help + ")";
}

#if MORPHRACE_HAS_RENDER
bool videoDriverChosen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && *driver != '\0';
}
#endif

int play(const PlayArgs& args) {
    // CLI11's range check lets NaN through (every comparison with it is false).
    if (!std::isfinite(args.seconds) || args.seconds < 0) {
        std::fprintf(stderr, "morphrace play: --seconds: expected 0 to 1e7 seconds of play time, got %g\n", args.seconds);
        return 2;
    }
#if MORPHRACE_HAS_RENDER
    if (args.headless) return runAutoplay(args.launch, args.autoplay, "--headless given");
    if (!displayNamed() && !videoDriverChosen()) return runAutoplay(args.launch, args.autoplay, "no display (DISPLAY is not set)");
    std::optional<sdk::CollectorTarget> collector;
    if (!checkPlayUpload(args.autoplay.upload, collector)) return 2;
    auto settings = checkLaunchOptions(args.launch, "play");
    if (!settings) return 2;
    auto engine = launch(*settings, "play");
    if (!engine) return 2;
    auto upload = PlayUpload::start(collector, *settings, *engine);
    // A window plays in real time unless a fixed frame length was asked for.
    if (args.launch.frameDt.empty()) engine->setFrameClock(std::make_unique<RealFrameClock>());
    PlayOptions options;
    options.frontend.window.width = args.width;
    options.frontend.window.height = args.height;
    options.frontend.window.fullscreen = args.fullscreen;
    if (args.renderScale > 0.0f) {
        options.frontend.renderScale = args.renderScale;
        options.frontend.softwareViewPixels = 0;  // as asked, on any renderer
    }
    options.sound = !args.noSound;
    options.maxSeconds = args.seconds;
    const int status = playInWindow(*engine, options);
    upload.reset();
    if (status == 0) return 0;
    // The fallback takes the folder again: the failed launch lets go of its store and its lock.
    engine.reset();
    settings.reset();
    return runAutoplay(args.launch, args.autoplay, "the window could not open");
#else
    return runAutoplay(args.launch, args.autoplay, "this build has no window front end");
#endif
}

}  // namespace

void addPlayCommand(CommandTable& table) {
    auto args = std::make_shared<PlayArgs>();
    CLI::App& cmd = table.add("play", "Play in a window (F1: debug view; F11: full screen; 1-9, 0 and Q-O: forms; Escape: pause)",
                              [args] { return play(*args); });
    cmd.add_option("--width", args->width, "Window width (default 540)")->check(wholeNumberFrom(160, 8192));
    cmd.add_option("--height", args->height, "Window height (default 960)")->check(wholeNumberFrom(160, 8192));
    cmd.add_option("--seconds", args->seconds, "Close after this much play time (default: when the window is closed)")
        ->check(numberFrom(0.0, 1e7, "seconds of play time"));
    cmd.add_option("--render-scale", args->renderScale, renderScaleHelp())->check(numberFrom(0.25, 1.0, "(the 3D view's share of the window's resolution)"));
    cmd.add_flag("--no-sound", args->noSound, "Play without opening an audio device");
    cmd.add_flag("--headless", args->headless, "Run the headless autoplay even when a display is there");
    cmd.add_flag("--fullscreen", args->fullscreen, "Open the window full screen (F11 switches)");
    addAutoplayOptions(cmd, args->autoplay);
    addLaunchOptions(cmd, args->launch,
                     {"Folder for preferences and other stored data (default: the user's data folder in a window; "
                      "the headless autoplay keeps its progress in memory unless this is given)"});
    cmd.footer(kGamepadHelp + dataFolderNote());
}

}  // namespace mr::app
