#pragma once
// The outside SDKs at launch: the sandbox back end, scripted by assets/sandbox/default.json with
// --scenario merged over it, remote values from --remote-config FILE|URL when given.
#include "app/Launch.h"

namespace mr::app {

void addSdkOptions(CLI::App& command, LaunchOptions& options);
// Reads the scenarios into `settings`; false after a message on standard error naming the file
// and the key.
bool checkSdkOptions(const LaunchOptions& options, LaunchSettings& settings, const std::string& command);
void installSdks(Engine& engine, const LaunchSettings& settings);

}  // namespace mr::app
