// `morphrace play`: the game in a window from its first scene on, with sound. Headless (asked
// for, or without a display) it says so and the autoplay bot plays levels instead.
#include "app/Launch.h"
#include "app/commands/CommandTable.h"
#include "app/commands/Commands.h"
#include "app/commands/PlayAutoplay.h"
#include "engine/core/Engine.h"

#if MORPHRACE_HAS_RENDER
#include "render/RenderWindow.h"
#include "render/WindowPlay.h"
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace mr::app {

namespace {

// CLI11 writes into these fields while parsing; the values here are what a run gets when an option
// is not given.
struct PlayArgs {
    LaunchOptions launch;
    int width = 540;
    int height = 960;
    // 0: no time limit, the window stays until it is closed.
    double seconds = 0.0;
    float renderScale = 0.0f;  // 0: the default for the renderer
    bool noSound = false;
    bool headless = false;
    AutoplayArgs autoplay;
};

#if MORPHRACE_HAS_RENDER
// An empty value counts as no choice, the same as an unset variable.
bool videoDriverChosen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && *driver != '\0';
}
#endif

// Chooses between the window and the autoplay. With the window front end built in, the autoplay
// answers --headless, a missing display and a window that did not open. It is handed only the
// launch and autoplay options, so size, scale, sound and seconds shape the window alone, though
// seconds is checked either way.
int play(const PlayArgs& args) {
    // CLI11's range check lets NaN through (every comparison with it is false).
    if (!std::isfinite(args.seconds) || args.seconds < 0) {
        std::fprintf(stderr, "morphrace play: --seconds: expected 0 to 1e7 seconds of play time, got %g\n", args.seconds);
        return 2;
    }
#if MORPHRACE_HAS_RENDER
    if (args.headless) return runAutoplay(args.launch, args.autoplay, "--headless given");
    // A chosen SDL driver is enough to try the window, since some drivers, such as the offscreen
    // one, need no DISPLAY.
    if (!displayNamed() && !videoDriverChosen()) return runAutoplay(args.launch, args.autoplay, "no display (DISPLAY is not set)");
    auto settings = checkLaunchOptions(args.launch, "play");
    if (!settings) return 2;
    auto engine = launch(*settings, "play");
    if (!engine) return 2;
    // A window plays in real time unless a fixed frame length was asked for.
    if (args.launch.frameDt.empty()) engine->setFrameClock(std::make_unique<RealFrameClock>());
    PlayOptions options;
    options.frontend.window.width = args.width;
    options.frontend.window.height = args.height;
    // 0 means the option was absent, and the front end keeps its own defaults. An explicit 1
    // counts as given and so also clears the software pixel limit.
    if (args.renderScale > 0.0f) {
        options.frontend.renderScale = args.renderScale;
        options.frontend.softwareViewPixels = 0;  // as asked, on any renderer
    }
    options.sound = !args.noSound;
    options.maxSeconds = args.seconds;
    const int status = playInWindow(*engine, options);
    if (status == 0) return 0;
    // The first engine is destroyed before runAutoplay launches its own, so the two never exist
    // side by side.
    engine.reset();
    return runAutoplay(args.launch, args.autoplay, "the window could not open");
#else
    return runAutoplay(args.launch, args.autoplay, "this build has no window front end");
#endif
}

}  // namespace

// The options are bound to fields of args, which CLI11 fills only after this function has
// returned. The copy of the shared pointer held by the run callback keeps them alive until then.
void addPlayCommand(CommandTable& table) {
    auto args = std::make_shared<PlayArgs>();
    CLI::App& cmd = table.add("play", "Play in a window (F1: debug view; 1-9, 0 and Q-O: forms; Escape: pause)",
                              [args] { return play(*args); });
    cmd.add_option("--width", args->width, "Window width (default 540)")->check(CLI::Range(160, 8192));
    cmd.add_option("--height", args->height, "Window height (default 960)")->check(CLI::Range(160, 8192));
    cmd.add_option("--seconds", args->seconds, "Close after this much play time (default: when the window is closed)")
        ->check(CLI::Range(0.0, 1e7));
    // The field's starting 0 lies outside the accepted range, so it can stand for "not given".
    cmd.add_option("--render-scale", args->renderScale,
                   "Resolution of the 3D view against the window's, 0.25 to 1; the user interface stays sharp "
                   "(default 1; when the driver draws in software, what gives the 3D view at most " +
                       std::to_string(kSoftwareViewWidth) + "x" + std::to_string(kSoftwareViewHeight) +
                       " pixels; the log line \"render: window open\" names it)")
        ->check(CLI::Range(0.25f, 1.0f));
    cmd.add_flag("--no-sound", args->noSound, "Play without opening an audio device");
    cmd.add_flag("--headless", args->headless, "Run the headless autoplay even when a display is there");
    addAutoplayOptions(cmd, args->autoplay);
    addLaunchOptions(cmd, args->launch,
                     "Folder for preferences and other stored data (default: the user's data folder in a window; "
                     "the headless autoplay keeps its progress in memory unless this is given)");
}

}  // namespace mr::app
