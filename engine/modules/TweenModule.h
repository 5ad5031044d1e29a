#pragma once
// The engine's tween store, advanced once per frame by the scaled frame time (after delayed calls
// and routines, before animators). Tweens whose owner is a component end when it is destroyed,
// so no setter writes into a component that is gone.
#include "engine/core/EngineModule.h"
#include "engine/tween/TweenStore.h"

namespace mr {

class Engine;

class TweenModule final : public EngineModule {
public:
    TweenModule() { hearOnlyOfHeld(); }
    std::string_view name() const override { return "tweens"; }
    TweenStore& store() { return store_; }
    void afterRoutines(float scaledDt, float /*unscaledDt*/) override { store_.update(scaledDt); }
    void componentDestroyed(Component& component) override { store_.killOwner(&component); }

    // See noteTweenOwner: the flag it sets is the engine's bookkeeping, not the component's state.
    static void noteOwner(const Component& owner) noexcept { noteHeld(const_cast<Component&>(owner)); }

private:
    TweenStore store_;
};

// The engine's tween store.
TweenStore& tweensOf(Engine& engine);

}  // namespace mr
