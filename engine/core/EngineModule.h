#pragma once
// A platform service that the frame loop drives (physics, input, tweens, animators, audio...).
// Which phase of the frame runs which module, and in what order, is the frame table's to say
// (FrameTable.h); a module is named there by name().
#include <string_view>

namespace mr {

class Component;
class GameObject;

class EngineModule {
public:
    virtual ~EngineModule() = default;
    // The module's name in the frame table; a module without one runs after the named ones.
    virtual std::string_view name() const { return {}; }
    // Inside each fixed step, after every FixedUpdate: physics and trigger callbacks.
    virtual void fixedStep(float /*dt*/) {}
    // Before Update: input and clicks.
    virtual void beforeUpdate() {}
    // After delayed calls and routines, before LateUpdate: tweens, animators.
    virtual void afterRoutines(float /*scaledDt*/, float /*unscaledDt*/) {}
    // After destruction and scene changes.
    virtual void endFrame() {}
    // A component or object is about to be deleted: drop anything that points at it.
    virtual void componentDestroyed(Component& /*component*/) {}
};

}  // namespace mr
