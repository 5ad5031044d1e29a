#pragma once
// An engine with the SDK sandbox installed and a clock the tests move: the fixture of the SDK
// stand-in tests.
#include "engine/core/Engine.h"
#include "engine/run/HeadlessRunner.h"
#include "sdk/sandbox/Sandbox.h"
#include "sdk/sandbox/SandboxPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace mr::sdk_test {

class SandboxRig {
public:
    explicit SandboxRig(const nlohmann::json& patch = nlohmann::json::object(), const std::string& dataDir = "",
                        const std::string& remoteSource = "", std::int64_t utcStart = 1735689600 /* 2025-01-01 */) {
        engine = std::make_unique<Engine>(EngineOptions{false, dataDir});
        engine->time().setSimulatedUtc(utcStart, 0);
        sdk::SandboxOptions options;
        std::string error;
        EXPECT_TRUE(sdk::mergeScenario(options.scenario, patch, error)) << error;
        options.dataDir = dataDir;
        options.remoteConfigSource = remoteSource;
        platform = &sdk::installSandboxPlatform(*engine, std::move(options));
    }
    ~SandboxRig() {
        // The platform (and a worker) goes with the engine; nothing may still be posted after.
        engine.reset();
    }

    sdk::Sandbox& sandbox() { return platform->sandbox(); }
    sdk::Ads& ads() { return platform->ads(); }
    // Runs frames of 1/60 s until `seconds` more of frame time have passed.
    void run(double seconds) { HeadlessRunner(*engine).advance(seconds); }
    void frames(int n) { HeadlessRunner(*engine).step(n); }
    nlohmann::json state() { return sandbox().state(); }

    std::unique_ptr<Engine> engine;
    sdk::SandboxPlatform* platform = nullptr;
};

}  // namespace mr::sdk_test
