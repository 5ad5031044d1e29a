/*
 * Finds or installs an engine's single SDK back end, which an SdkModule owns.
 */
#include "sdk/core/Platform.h"

#include "engine/core/Engine.h"

namespace mr::sdk {

Platform* platformOf(const Engine& engine) {
    auto* module = engine.findModule<SdkModule>();
    return module ? &module->platform() : nullptr;
}

// When refused, the new platform is destroyed on return, so callers must go on with the returned
// reference, not a pointer they kept.
Platform& installPlatform(Engine& engine, std::unique_ptr<Platform> platform) {
    if (Platform* there = platformOf(engine)) {
        engine.log().error(std::string("SDK back end '") + platform->backendName() + "' not installed: '" +
                           there->backendName() + "' is already there");
        return *there;
    }
    return engine.addModule(std::make_unique<SdkModule>(std::move(platform))).platform();
}

}  // namespace mr::sdk
