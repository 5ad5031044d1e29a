#pragma once
// Advances every enabled Animator on an active object once per frame, in the order they were
// enabled, with scaled or real frame time as each asks.
#include "engine/core/EngineModule.h"
#include "engine/core/WeakRef.h"

#include <vector>

namespace mr {

class Animator;

class UiAnimationModule final : public EngineModule {
public:
    UiAnimationModule() { hearOnlyOfHeld(); }
    std::string_view name() const override { return "animators"; }
    // Called by an animator when it is enabled.
    void track(Animator& animator);

    void afterRoutines(float scaledDt, float unscaledDt) override;
    void componentDestroyed(Component& component) override;

    std::size_t trackedCount() const { return tracked_.size(); }

private:
    std::vector<WeakRef<Animator>> tracked_;
    std::vector<WeakRef<Animator>> scratch_;
};

}  // namespace mr
