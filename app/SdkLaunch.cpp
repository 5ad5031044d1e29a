/*
 * Carries the SDK options from the command line to the engine in three steps. addSdkOptions binds
 * the option texts to a LaunchOptions, which has to stay alive until parsing is done;
 * checkSdkOptions then checks them and fills the scenario and remote source of the settings;
 * installSdks copies those settings into the options of the sandbox platform. The steps work in
 * that order, since each one reads what the one before it wrote.
 */
#include "app/SdkLaunch.h"

#include "engine/core/Engine.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "sdk/sandbox/RemoteSource.h"
#include "sdk/sandbox/SandboxPlatform.h"

#include <cstdio>
#include <filesystem>

namespace mr::app {

void addSdkOptions(CLI::App& command, LaunchOptions& o) {
    command.add_option("--scenario", o.scenario,
                       "JSON file scripting the SDK sandbox, merged over assets/sandbox/default.json (see docs/services.md)")
        ->type_name("FILE");
    command.add_option("--remote-config", o.remoteConfig,
                       "Serve remote-configuration values from this JSON file or http(s):// URL instead of the scenario")
        ->type_name("FILE|URL");
}

bool checkSdkOptions(const LaunchOptions& o, LaunchSettings& s, const std::string& command) {
    std::string error;
    const auto shipped = s.assets / "sandbox" / "default.json";
    std::error_code ec;
    // Merged first, so that the file given with --scenario lands on top of it. If there is no
    // shipped file the step is passed over, but one that is there and cannot be merged stops the
    // launch.
    if (std::filesystem::is_regular_file(shipped, ec) && !sdk::mergeScenarioFile(s.scenario, shipped.string(), error)) {
        std::fprintf(stderr, "morphrace %s: the shipped scenario: %s\n", command.c_str(), error.c_str());
        return false;
    }
    if (!o.scenario.empty() && !sdk::mergeScenarioFile(s.scenario, o.scenario, error)) {
        std::fprintf(stderr, "morphrace %s: --scenario: %s\n", command.c_str(), error.c_str());
        return false;
    }
    if (!o.remoteConfig.empty()) {
        const bool url = sdk::isUrl(o.remoteConfig);
        if (!url && !std::filesystem::is_regular_file(o.remoteConfig, ec)) {
            std::fprintf(stderr, "morphrace %s: --remote-config: expected a JSON file or an http(s):// URL, got '%s'\n",
                         command.c_str(), o.remoteConfig.c_str());
            return false;
        }
        // A file path is made absolute, so it still names the same file if the working directory
        // changes later; a URL is kept as typed.
        s.remoteConfig = url ? o.remoteConfig : std::filesystem::absolute(o.remoteConfig, ec).string();
    }
    return true;
}

void installSdks(Engine& engine, const LaunchSettings& s) {
    sdk::SandboxOptions options;
    options.scenario = s.scenario;
    options.remoteConfigSource = s.remoteConfig;
    options.dataDir = s.dataDir;
    options.appVersion = MORPHRACE_VERSION;
    // The level on the gameplay screen (it stays the one played while its level-complete panel
    // shows, when the stored number is already the next); elsewhere the level to play next.
    options.currentLevel = [] {
        // Looked up at each call rather than captured, because the screen changes after the
        // platform is installed. Without a manager or a gameplay screen the stored level number
        // answers.
        const game::GameManager* manager = game::GameManager::get();
        const game::GamePlay* gameplay = manager ? manager->gameplay.get() : nullptr;
        return gameplay ? gameplay->levelNo : game::constant::currentLevel;
    };
    sdk::installSandboxPlatform(engine, std::move(options));
}

}  // namespace mr::app
