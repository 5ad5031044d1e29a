/*
 * Turns command-line text into a running engine in stages. addLaunchOptions binds the options to a
 * LaunchOptions, applyToolDefaults fills the gaps for a tool, checkLaunchOptions turns the text
 * into a typed LaunchSettings, and launch builds the engine from that. The defaults must go in
 * after parsing and before the check, since the later stages see only the settings. A stage that
 * fails writes its reason to standard error and returns false, nullopt or null, so the caller has
 * only to stop.
 */
#include "app/Launch.h"

#include "app/AssetsFolder.h"
#include "app/Content.h"
#include "app/ProductName.h"
#include "app/ScratchDataDir.h"
#include "app/SdkLaunch.h"
#include "engine/core/Engine.h"
#include "engine/core/ParseWhole.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/scene/BuildList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <system_error>

namespace mr::app {

namespace {

bool fail(const std::string& command, const std::string& option, const std::string& expected, const std::string& got) {
    std::fprintf(stderr, "morphrace %s: %s: expected %s, got '%s'\n", command.c_str(), option.c_str(), expected.c_str(), got.c_str());
    return false;
}

}  // namespace

std::string dataFolderNote() {
    return "The user's data folder here: " + defaultDataDirectory(kProductName).string() +
           " ($XDG_DATA_HOME/morphrace, else $HOME/.local/share/morphrace).\n"
           "Environment: MORPHRACE_ASSETS (the assets folder when --assets is not given), XDG_DATA_HOME and HOME (the "
           "data folder), DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER (where a window opens).\n";
}

// The order of the two texts follows LaunchHelp's fields: dataDir, then seed. Both are string
// literals, so the raw pointers stay valid.
LaunchHelp toolLaunchHelp() {
    return {"Folder for preferences and other stored data (default: a fresh temporary folder, removed at the end; "
            "the user's data folder is never touched)",
            "default 1"};
}

// The options keep references to the fields of `o`, so `o` has to outlive the parsing of
// `command`.
void addLaunchOptions(CLI::App& command, LaunchOptions& o, const LaunchHelp& help) {
    command.add_option("--data-dir", o.dataDir,
                       help.dataDir ? help.dataDir : "Folder for preferences and other stored data (default: the user's data folder)")
        ->type_name("FOLDER");
    command.add_option("--scene", o.scene, "Scene to start in, by name (default: build index 0)")->type_name("NAME");
    // Kept as text so their own checks can name the value; an empty one would read as not given.
    const CLI::Validator given(
        [](std::string& value) { return value.empty() ? std::string("expected a value, got ''") : std::string(); }, "", "not empty");
    command.add_option("--frame-dt", o.frameDt, "Length of a frame in seconds, 0.001 to 1 (default 1/60)")
        ->type_name("SECONDS")
        ->check(given);
    command.add_option("--utc", o.utc, "Start of the wall clock")->type_name("YYYY-MM-DDTHH:MM:SSZ")->check(given);
    command.add_option("--tz-offset", o.tzOffset, "Local time offset from UTC in minutes, -720 to 840")
        ->type_name("MINUTES")
        ->check(given);
    command.add_option("--assets", o.assets, "Folder holding build.json, scenes/ and prefabs/ (default: $MORPHRACE_ASSETS, else "
                                             "../share/morphrace/assets beside the executable, else an assets folder above it)")
        ->type_name("FOLDER");
    command.add_option("--seed", o.seed,
                       std::string("Seed of the game's random draws (the coins a level pays): runs with one seed repeat exactly (") +
                           (help.seed ? help.seed : "default: a fresh seed each run") + ")")
        ->type_name("N");
    command.add_flag("--verbose", o.verbose, "Show every log line on the terminal (default: warnings and errors; the log file "
                                             "in the data folder keeps every line)");
    command.add_option("--log-level", o.logLevel, "Least level of the log lines the terminal shows: info, warning or error "
                                                  "(default warning)")
        ->type_name("LEVEL");
    addSdkOptions(command, o);
}

// With --data-dir given, `scratch` stays null and nothing is removed at the end. Otherwise the
// caller must keep `scratch` alive until the engine is gone, because its destructor deletes the
// folder the engine stores in.
bool applyToolDefaults(LaunchOptions& options, const std::string& tool, std::unique_ptr<ScratchDataDir>& scratch) {
    if (options.utc.empty()) options.utc = kToolUtc;
    if (options.seed.empty()) options.seed = kToolSeed;
    if (!options.dataDir.empty()) return true;
    scratch = std::make_unique<ScratchDataDir>(tool);
    if (scratch->path().empty()) {
        std::fprintf(stderr, "morphrace %s: cannot make a temporary data folder\n", tool.c_str());
        return false;
    }
    options.dataDir = scratch->path().string();
    return true;
}

std::optional<LaunchSettings> checkLaunchOptions(const LaunchOptions& o, const std::string& command, DataUse use) {
    LaunchSettings s;
    // Empty text means the option was not given here and below, so the default in LaunchSettings
    // stands.
    if (!o.frameDt.empty()) {
        double dt = 0;
        // The isfinite test is needed for NaN, which would pass both range comparisons because
        // each of them is false for it.
        if (!parseWhole(o.frameDt, dt) || !std::isfinite(dt) || dt < kMinFrameSeconds || dt > kMaxFrameSeconds) {
            fail(command, "--frame-dt", "seconds per frame, a number from 0.001 to 1", o.frameDt);
            return std::nullopt;
        }
        s.frameSeconds = dt;
    }
    if (!o.utc.empty()) {
        s.utcStart = parseUtcTimestamp(o.utc.c_str());
        if (!s.utcStart) {
            fail(command, "--utc", "a time like 2024-05-01T12:00:00Z", o.utc);
            return std::nullopt;
        }
    }
    if (!o.tzOffset.empty()) {
        if (!parseWhole(o.tzOffset, s.tzOffsetMinutes) || s.tzOffsetMinutes < -720 || s.tzOffsetMinutes > 840) {
            fail(command, "--tz-offset", "whole minutes from -720 to 840", o.tzOffset);
            return std::nullopt;
        }
        // Zero is both the default and a valid offset, so a separate flag records that the user
        // asked for it.
        s.tzOffsetGiven = true;
    }
    if (!o.scene.empty()) s.scene = o.scene;
    if (!o.logLevel.empty()) {
        const LogLevel levels[] = {LogLevel::Info, LogLevel::Warning, LogLevel::Error};
        // The text must equal a level's own name exactly; the array limits the choice to these
        // three.
        const auto* level = std::find_if(std::begin(levels), std::end(levels), [&](LogLevel l) { return toString(l) == o.logLevel; });
        if (level == std::end(levels)) {
            fail(command, "--log-level", "info, warning or error", o.logLevel);
            return std::nullopt;
        }
        s.consoleLevel = *level;
        s.consoleLevelAsked = true;
    }
    if (o.verbose) {
        // --verbose means level info, so it agrees with --log-level info but contradicts warning
        // or error; the pair is refused rather than letting one win silently.
        if (!o.logLevel.empty() && s.consoleLevel != LogLevel::Info) {
            fail(command, "--verbose", "no --log-level other than info beside it", "--log-level " + o.logLevel);
            return std::nullopt;
        }
        s.consoleLevel = LogLevel::Info;
        s.consoleLevelAsked = true;
    }
    if (!o.seed.empty()) {
        std::uint64_t seed = 0;
        if (!parseWhole(o.seed, seed)) {
            fail(command, "--seed", "a whole number from 0 to 18446744073709551615", o.seed);
            return std::nullopt;
        }
        s.seed = seed;
    }

    // The assets are looked for before the data folder is touched, so a wrong --assets leaves no
    // new folder behind.
    std::string assetsError;
    const auto assets = findAssetsFolder(o.assets, assetsError);
    if (!assets) {
        std::fprintf(stderr, "morphrace %s: %s\n", command.c_str(), assetsError.c_str());
        return std::nullopt;
    }
    s.assets = *assets;

    if (use == DataUse::MemoryUnless && o.dataDir.empty()) {
        // Nothing is stored, so no folder is made.
    } else {
        s.dataDir = o.dataDir.empty() ? defaultDataDirectory(kProductName) : std::filesystem::path(o.dataDir);
        // The result of create_directories is not looked at: the is_directory test decides, and it
        // covers a folder that was already there as well as a path blocked by a plain file.
        std::error_code ec;
        std::filesystem::create_directories(s.dataDir, ec);
        if (!std::filesystem::is_directory(s.dataDir, ec)) {
            fail(command, "--data-dir", "a folder that exists or can be made", s.dataDir.string());
            return std::nullopt;
        }
        // The lock is owned by the settings and launch does not pass it to the engine, so the
        // caller has to keep the settings for as long as the engine uses the folder. A
        // MemoryUnless command that got --data-dir takes the lock too.
        if (use != DataUse::Shared) {
            std::string why;
            s.dataLock = DataFolderLock::acquire(s.dataDir, kProductName, why);
            if (!s.dataLock) {
                std::fprintf(stderr, "morphrace %s: %s\n", command.c_str(), why.c_str());
                return std::nullopt;
            }
        }
    }

    // When this fails, the share in the lock goes with `s`, but a folder made above stays on disk.
    if (!checkSdkOptions(o, s, command)) return std::nullopt;
    return s;
}

std::unique_ptr<Engine> launch(const LaunchSettings& s, const std::string& command, bool consoleLog) {
    EngineOptions options;
    // Asking for a level turns the terminal log on even where the command passes consoleLog false.
    options.consoleLog = consoleLog || s.consoleLevelAsked;
    options.consoleLevel = s.consoleLevel;
    options.dataDir = s.dataDir;
    options.seed = s.seed;
    options.productName = kProductName;
    auto engine = std::make_unique<Engine>(options);
    engine->setFrameClock(std::make_unique<FixedFrameClock>(s.frameSeconds));
    // With --utc the clock starts at that moment, with the offset or 0. With only --tz-offset it
    // starts at the engine's present UTC reading, so just the local time shifts.
    if (s.utcStart) {
        engine->time().setSimulatedUtc(*s.utcStart, s.tzOffsetMinutes);
    } else if (s.tzOffsetGiven) {
        engine->time().setSimulatedUtc(engine->time().utcNowSeconds(), s.tzOffsetMinutes);
    }
    // The first scene comes last because it relies on what these calls set up: the component types
    // its objects are made of and the build list its index refers to.
    installSdks(*engine, s);
    installContent(*engine);
    installBuildList(*engine, s.assets);

    int index = 0;
    if (s.scene) {
        index = engine->scenes().indexOf(*s.scene);
        // A negative index means the build list has no such name. The message lists the valid
        // names, or "none" for an empty list, and the engine built so far is destroyed on return.
        if (index < 0) {
            std::string names;
            for (const auto& e : engine->scenes().buildList()) names += (names.empty() ? "" : ", ") + e.name;
            fail(command, "--scene", "a scene of the build list (" + (names.empty() ? std::string("none") : names) + ")", *s.scene);
            return nullptr;
        }
    }
    // With an empty build list there is no scene 0 to load, so the engine is returned without one.
    if (engine->scenes().sceneCountInBuildSettings() > 0) engine->loadSceneNow(index);
    return engine;
}

}  // namespace mr::app
