#pragma once
// Starting the game as a launch does: the data directory, the frame clock, the simulated wall
// clock, the content's component types, the build list from the assets, then the first scene
// (build index 0, or the one named). Shared by the subcommands.
#include "engine/log/Log.h"
#include "sdk/sandbox/Scenario.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace mr {
class DataFolderLock;
class Engine;
}

namespace mr::app {

class ScratchDataDir;

// Bounds of --frame-dt. Below a millisecond a second of game time would take so many frames
// that a timed run (a screenshot after some seconds, an autoplay level) practically never ends.
inline constexpr double kMinFrameSeconds = 0.001;
inline constexpr double kMaxFrameSeconds = 1.0;

// The seed of the tools (drive, screenshot) when none is given, so their runs repeat.
inline constexpr const char* kToolSeed = "1";
// And the moment their wall clock starts at when no --utc is given, so their runs (and pictures)
// repeat exactly.
inline constexpr const char* kToolUtc = "2025-01-01T00:00:00Z";

// As given on the command line; checked by checkLaunchOptions.
struct LaunchOptions {
    std::string dataDir;
    std::string scene;
    std::string frameDt;
    std::string utc;
    std::string tzOffset;
    std::string assets;
    std::string scenario;
    std::string remoteConfig;
    std::string seed;
    bool verbose = false;
    std::string logLevel;
};

// How a command uses the data folder.
enum class DataUse {
    Exclusive,     // a game process: the folder is locked for it (a second one is refused)
    Shared,        // only reads what is stored: no lock
    MemoryUnless,  // keeps everything in memory unless --data-dir is given (then Exclusive)
};

struct LaunchSettings {
    std::filesystem::path dataDir;  // empty: preferences in memory, no log file
    std::shared_ptr<DataFolderLock> dataLock;
    std::optional<std::string> scene;
    double frameSeconds = 1.0 / 60.0;
    std::optional<std::int64_t> utcStart;
    int tzOffsetMinutes = 0;
    bool tzOffsetGiven = false;
    std::filesystem::path assets;
    // The SDK sandbox: the shipped scenario with --scenario merged over it, and where remote
    // values come from (empty: the scenario).
    sdk::Scenario scenario = sdk::Scenario::defaults();
    std::string remoteConfig;
    std::optional<std::uint64_t> seed;  // empty: a fresh one
    // The least level of the log lines the terminal shows; asked for with --verbose or --log-level.
    LogLevel consoleLevel = LogLevel::Warning;
    bool consoleLevelAsked = false;
};

// The help of the options whose defaults differ between the commands.
struct LaunchHelp {
    const char* dataDir = nullptr;  // null: the user's data folder
    const char* seed = nullptr;     // null: a fresh seed each run
};

// What every command that stores data says in its help: the user's data folder (where it is on
// this machine) and the environment variables the game reads.
std::string dataFolderNote();
// The help of a tool's (drive's, screenshot's) --data-dir and --seed: a fresh temporary folder
// and the fixed seed by default.
LaunchHelp toolLaunchHelp();

// Adds --data-dir, --scene, --frame-dt, --utc, --tz-offset, --assets, --seed, --verbose,
// --log-level, --scenario and --remote-config.
void addLaunchOptions(CLI::App& command, LaunchOptions& options, const LaunchHelp& help = {});

// The checked settings, or nullopt after writing "morphrace <command>: --option: expected ...,
// got '...'" to standard error, or that the data folder is in use by another process.
std::optional<LaunchSettings> checkLaunchOptions(const LaunchOptions& options, const std::string& command,
                                                 DataUse use = DataUse::Exclusive);

// The tools' (drive, screenshot) defaults where the command line gave none: the fixed seed and
// wall clock, and a scratch data folder, which `scratch` holds (and removes) until the run ends.
// False after saying so on standard error if that folder could not be made.
bool applyToolDefaults(LaunchOptions& options, const std::string& tool, std::unique_ptr<ScratchDataDir>& scratch);

// The engine with its first scene loaded (a scene that fails to load is logged; the engine then
// runs without one). Null after an error on standard error when --scene names no scene of the
// build list. `consoleLog` false keeps the log off the terminal unless --verbose or --log-level
// asked for it.
std::unique_ptr<Engine> launch(const LaunchSettings& settings, const std::string& command, bool consoleLog = true);

}  // namespace mr::app
