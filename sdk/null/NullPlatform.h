#pragma once
// The back end with nothing behind it, for builds and tests that run without the sandbox: the
// ads SDK starts, but every load fails with "No ad network in this build"; consent is not
// required; the remote-configuration client reports its dependencies missing; analytics events
// are dropped; review requests fail; the native bridge knows no class. Callbacks are posted to
// the engine's main-thread queue.
#include "sdk/core/Platform.h"

#include <memory>

namespace mr {
class Engine;
}

namespace mr::sdk {

std::unique_ptr<Platform> makeNullPlatform(Engine& engine);
// Installs the null back end into `engine`.
Platform& installNullPlatform(Engine& engine);

}  // namespace mr::sdk
