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
    std::string_view name() const override { return "tweens"; }
    TweenStore& store() { return store_; }
    void afterRoutines(float scaledDt, float /*unscaledDt*/) override { store_.update(scaledDt); }
    void componentDestroyed(Component& component) override { store_.killOwner(&component); }

private:
    TweenStore store_;
};

// The engine's tween store.
TweenStore& tweensOf(Engine& engine);

}  // namespace mr
