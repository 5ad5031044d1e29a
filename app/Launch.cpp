/*
 * Turns command-line text into a running engine in three steps: addLaunchOptions binds the options
 * to strings, checkLaunchOptions parses and bounds them into LaunchSettings, and launch builds the
 * engine from those. Values stay text until the check, so a bad one can be quoted back as it was
 * typed, and the first failure ends the check. The engine gets only the folder's path, while the
 * data folder's lock stays in the settings, so a caller keeps the settings for as long as the
 * engine runs.
 */
#include "app/Launch.h"

#include "app/Content.h"
#include "app/SdkLaunch.h"
#include "engine/core/Engine.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/scene/BuildList.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace mr::app {

namespace {

// The callers here ignore the false and return their own empty result after the message.
bool fail(const std::string& command, const std::string& option, const std::string& expected, const std::string& got) {
    std::fprintf(stderr, "morphrace %s: %s: expected %s, got '%s'\n", command.c_str(), option.c_str(), expected.c_str(), got.c_str());
    return false;
}

// from_chars stops at the first character that does not fit, so the test against end refuses
// trailing text: "60x" yields 60 and is still turned down. Leading spaces and a plus sign are
// refused too, and a number too large for T comes back as an error in ec.
template <class T>
bool parseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool hasBuildList(const std::filesystem::path& dir) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path read as false instead of
    // throwing.
    return std::filesystem::is_regular_file(dir / "build.json", ec);
}

// --assets, else $MORPHRACE_ASSETS, else ./assets, else an assets folder above the executable
// (build/bin/morphrace -> assets), else the one of the source tree it was built from.
std::filesystem::path defaultAssets() {
    // Taken without looking for build.json, so a wrong folder here does not fall through to the
    // later candidates.
    if (const char* env = std::getenv("MORPHRACE_ASSETS"); env && *env) return env;
    if (hasBuildList("assets")) return "assets";
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // From /x/build/bin this tries /x/build/bin/assets, /x/build/assets and /x/assets; the
        // root folder itself is not tried.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (hasBuildList(dir / "assets")) return dir / "assets";
        }
    }
#ifdef MORPHRACE_DEFAULT_ASSETS
    if (hasBuildList(MORPHRACE_DEFAULT_ASSETS)) return MORPHRACE_DEFAULT_ASSETS;
#endif
    // No candidate holds a build.json. The relative path is returned all the same, so unlike a
    // wrong --assets this does not end the launch here.
    return "assets";
}

}  // namespace

void addLaunchOptions(CLI::App& command, LaunchOptions& o, const char* dataDirHelp) {
    command.add_option("--data-dir", o.dataDir,
                       dataDirHelp ? dataDirHelp : "Folder for preferences and other stored data (default: the user's data folder)");
    command.add_option("--scene", o.scene, "Scene to start in, by name (default: build index 0)");
    command.add_option("--frame-dt", o.frameDt, "Length of a frame in seconds, 0.001 to 1 (default 1/60)");
    command.add_option("--utc", o.utc, "Start of the wall clock, YYYY-MM-DDTHH:MM:SSZ");
    command.add_option("--tz-offset", o.tzOffset, "Local time offset from UTC in minutes");
    command.add_option("--assets", o.assets, "Folder holding build.json, scenes/ and prefabs/");
    addSdkOptions(command, o);
}

std::optional<LaunchSettings> checkLaunchOptions(const LaunchOptions& o, const std::string& command, DataUse use) {
    LaunchSettings s;
    if (!o.frameDt.empty()) {
        double dt = 0;
        // from_chars reads "nan" as a double, and NaN compares false with both bounds, so without
        // isfinite it would get through the range test.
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
        // Noted separately because 0 is a valid offset and could not be told from the default.
        s.tzOffsetGiven = true;
    }
    if (!o.scene.empty()) s.scene = o.scene;

    if (use == DataUse::MemoryUnless && o.dataDir.empty()) {
        // Nothing is stored, so no folder is made.
    } else {
        s.dataDir = o.dataDir.empty() ? defaultDataDirectory() : std::filesystem::path(o.dataDir);
        std::error_code ec;
        // The outcome of this call is not looked at; the is_directory test below decides, so an
        // existing folder passes and a plain file of that name is refused.
        std::filesystem::create_directories(s.dataDir, ec);
        if (!std::filesystem::is_directory(s.dataDir, ec)) {
            fail(command, "--data-dir", "a folder that exists or can be made", s.dataDir.string());
            return std::nullopt;
        }
        if (use != DataUse::Shared) {
            std::string why;
            s.dataLock = DataFolderLock::acquire(s.dataDir, why);
            if (!s.dataLock) {
                std::fprintf(stderr, "morphrace %s: %s; one game runs on a data folder at a time (close the other one, or give another --data-dir)\n",
                             command.c_str(), why.c_str());
                return std::nullopt;
            }
        }
    }

    if (!o.assets.empty()) {
        s.assets = o.assets;
        if (!hasBuildList(s.assets)) {
            fail(command, "--assets", "a folder holding build.json", o.assets);
            return std::nullopt;
        }
    } else {
        s.assets = defaultAssets();
    }
    // Has to come after the assets folder is settled, since the shipped scenario is read from
    // inside it.
    if (!checkSdkOptions(o, s, command)) return std::nullopt;
    return s;
}

std::unique_ptr<Engine> launch(const LaunchSettings& s, const std::string& command, bool consoleLog) {
    auto engine = std::make_unique<Engine>(EngineOptions{consoleLog, s.dataDir});
    engine->setFrameClock(std::make_unique<FixedFrameClock>(s.frameSeconds));
    if (s.utcStart) {
        engine->time().setSimulatedUtc(*s.utcStart, s.tzOffsetMinutes);
    } else if (s.tzOffsetGiven) {
        // Only an offset was given, so the clock's own current UTC time is handed back to it as
        // the start along with the offset.
        engine->time().setSimulatedUtc(engine->time().utcNowSeconds(), s.tzOffsetMinutes);
    }
    installSdks(*engine, s);
    installContent(*engine);
    // The component types are registered before any scene loads, and the build list has to be in
    // place before the --scene lookup below searches it.
    installBuildList(*engine, s.assets);

    int index = 0;
    if (s.scene) {
        index = engine->scenes().indexOf(*s.scene);
        if (index < 0) {
            std::string names;
            for (const auto& e : engine->scenes().buildList()) names += (names.empty() ? "" : ", ") + e.name;
            fail(command, "--scene", "a scene of the build list (" + (names.empty() ? std::string("none") : names) + ")", *s.scene);
            return nullptr;
        }
    }
    // With an empty build list there is no index 0 to load, and the engine is returned without a
    // scene.
    if (engine->scenes().sceneCountInBuildSettings() > 0) engine->loadSceneNow(index);
    return engine;
}

}  // namespace mr::app
