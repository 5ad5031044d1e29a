#pragma once
// Static calls into the app's native side, by class and method name. The sandbox registers
// "QualityControl" with "create" and "start".
#include <functional>
#include <memory>
#include <string>

namespace mr::sdk {

class NativeClass {
public:
    virtual ~NativeClass() = default;
    virtual const std::string& name() const = 0;
    // Calls a static method without arguments or result; false when the class has no such method.
    virtual bool callStatic(const std::string& method) = 0;
};

class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    // Null when no class of that name is registered.
    virtual std::shared_ptr<NativeClass> findClass(const std::string& name) = 0;
};

}  // namespace mr::sdk
