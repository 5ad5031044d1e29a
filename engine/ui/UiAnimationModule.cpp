#include "engine/ui/UiAnimationModule.h"

#include "engine/ui/Animator.h"

#include <algorithm>

namespace mr {

void UiAnimationModule::track(Animator& animator) {
    if (animator.registered_) return;
    animator.registered_ = true;
    tracked_.emplace_back(&animator);
    noteHeld(animator);
}

void UiAnimationModule::afterRoutines(float scaledDt, float unscaledDt) {
    // Most frames of a race animate nothing.
    if (tracked_.empty()) return;
    // Animators disabled since the last frame leave the list; they come back when enabled.
    for (auto& ref : tracked_) {
        Animator* a = ref.get();
        if (a && !a->isActiveAndEnabled()) {
            a->registered_ = false;
            ref.reset();
        }
    }
    std::erase_if(tracked_, [](const WeakRef<Animator>& ref) { return !ref; });
    scratch_ = tracked_;
    for (auto& ref : scratch_) {
        Animator* a = ref.get();
        if (a && a->isActiveAndEnabled()) a->advance(a->unscaled ? unscaledDt : scaledDt);
    }
}

void UiAnimationModule::componentDestroyed(Component& component) {
    for (auto& ref : tracked_) {
        if (ref.get() == &component) ref.reset();
    }
}

}  // namespace mr
