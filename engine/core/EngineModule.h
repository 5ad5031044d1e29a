#pragma once
// A platform service that the frame loop drives (physics, input, tweens, animators, audio...).
// Modules run in the order they were added within each phase.
namespace mr {

class Component;
class GameObject;

class EngineModule {
public:
    virtual ~EngineModule() = default;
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
