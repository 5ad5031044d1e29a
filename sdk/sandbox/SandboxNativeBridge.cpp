/*
 * Answers native class lookups for one known class and records the calls made on it. findClass
 * hands out a new object that holds Core weakly; callStatic locks Core, notes the call and returns
 * whether the method is known.
 */
#include "sdk/sandbox/SandboxNativeBridge.h"

#include "engine/core/Engine.h"

namespace mr::sdk {

namespace {

class QualityControlClass final : public NativeClass {
public:
    explicit QualityControlClass(std::weak_ptr<Core> core) : core_(std::move(core)) {}
    const std::string& name() const override { return name_; }
    bool callStatic(const std::string& method) override {
        auto core = core_.lock();
        if (!core) return false;
        {
            std::lock_guard lock(core->mutex);
            // Noted before the method check, so refused methods appear here too, while nativeCalls
            // receives create and start alone.
            core->note("native." + name_ + "." + method);
            if (method != "create" && method != "start") return false;
            core->nativeCalls.emplace_back(name_, method);
        }
        // The native side does nothing in the sandbox; the call is only noted.
        core->engine.log().info("Native: QualityControl." + method + "() called");
        return true;
    }

private:
    std::weak_ptr<Core> core_;
    std::string name_ = "QualityControl";
};

}  // namespace

std::shared_ptr<NativeClass> SandboxNativeBridge::findClass(const std::string& name) {
    if (name == "QualityControl") return std::make_shared<QualityControlClass>(core_);
    return nullptr;
}

}  // namespace mr::sdk
