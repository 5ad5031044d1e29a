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
    // A component or object is about to be deleted: drop anything that points at it. A module
    // that hears only of what it held (see hearOnlyOfHeld) is told only of those components.
    virtual void componentDestroyed(Component& /*component*/) {}

    bool hearsOnlyOfHeld() const { return onlyHeld_; }

protected:
    // For a module that keeps only components it was handed (and says so with noteHeld): every
    // destroyed component is told to every module, and most of a level's were never held by
    // any. Called from the module's constructor, before the engine takes it.
    void hearOnlyOfHeld() { onlyHeld_ = true; }
    // Marks `component` as held by some module, for good: its destruction is told to every
    // module that hears only of what it held.
    static void noteHeld(Component& component);

private:
    bool onlyHeld_ = false;
};

}  // namespace mr
