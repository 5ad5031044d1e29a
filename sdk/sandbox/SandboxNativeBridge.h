#pragma once
// The sandbox's native bridge: the app's QualityControl class, whose static calls are only noted.
#include "sdk/native/NativeBridge.h"
#include "sdk/sandbox/SandboxCore.h"

#include <memory>

namespace mr::sdk {

class SandboxNativeBridge final : public NativeBridge {
public:
    explicit SandboxNativeBridge(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    std::shared_ptr<NativeClass> findClass(const std::string& name) override;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace mr::sdk
