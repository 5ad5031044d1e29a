#pragma once
// One launch of the whole game in the test process, as the executable makes it: the SDK sandbox
// with the shipped scenario and a patch over it, every layer's components, the build list of the
// game's own assets, the splash; preferences on SQLite in a data folder, so a later launch on the
// same folder is a relaunch.
#include "engine/core/Engine.h"
#include "sdk/sandbox/Sandbox.h"
#include "sdk/sandbox/SandboxPlatform.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace mr::menus::test {

struct GameLaunch {
    // `logLines`: lines the engine log's capture keeps (a small one laps within a few levels).
    GameLaunch(const std::filesystem::path& data, const nlohmann::json& patch, std::size_t logLines = Log::kCaptureLimit);
    ~GameLaunch();

    sdk::Sandbox& sandbox() { return platform->sandbox(); }
    // What the sandbox reports of the rewarded-video format.
    nlohmann::json rewarded() { return sandbox().state()["rewarded"]; }
    std::int64_t coins();

    // From the splash to the gameplay screen through the main menu's play button; `atMenu` runs
    // once the menu shows. False if a screen did not come within 15 s.
    bool reachGameplay(const std::function<void()>& atMenu = {});

    std::unique_ptr<Engine> engine;
    sdk::SandboxPlatform* platform = nullptr;
};

}  // namespace mr::menus::test
