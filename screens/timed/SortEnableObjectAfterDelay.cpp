/*
 * Adds timed events to the object timers of the base class. Scene bindings fill PlayEnvents
 * through eventAt, and OnEnable then starts one coroutine for each event that has a delay. Both
 * overrides run the base version first, so its timers and its object shown on disable still work.
 */
#include "screens/timed/SortEnableObjectAfterDelay.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr::screens {

void SortEnableObjectAfterDelay::describe(TypeBuilder<SortEnableObjectAfterDelay>& t) {
    using S = SortEnableObjectAfterDelay;
    t.field("EnableObjects", &S::EnableObjects)
        .field("EnableTime", &S::EnableTime)
        .field("DisableObjects", &S::DisableObjects)
        .field("DisableTime", &S::DisableTime)
        .field("EventCallTime", &S::EventCallTime)
        .field("isEnableObjectOnDisable", &S::isEnableObjectOnDisable)
        .field("EnableobjectOndisable", &S::EnableobjectOndisable)
        .field("isDisableOnDisable", &S::isDisableOnDisable)
        .field("DisableobjectOndisable", &S::DisableobjectOndisable);
    for (std::size_t i = 0; i < kEventSlots; ++i) {
        // Only the slot number is captured; the event itself is created when a binding is
        // attached, so unbound slots stay null.
        t.info().events.push_back({"PlayEnvents[" + std::to_string(i) + "]", [i](Component& c, std::function<void()> call) {
                                       // Scene-bound calls stay when run-time listeners are cleared.
                                       static_cast<S&>(c).eventAt(i).addPersistentListener(std::move(call));
                                   }});
    }
}

Event& SortEnableObjectAfterDelay::eventAt(std::size_t position) {
    // Bindings may come in any order: binding slot 3 first grows the list to 4 and leaves 0 to 2
    // null.
    if (PlayEnvents.size() <= position) PlayEnvents.resize(position + 1);
    if (!PlayEnvents[position]) PlayEnvents[position] = std::make_unique<Event>();
    return *PlayEnvents[position];
}

void SortEnableObjectAfterDelay::OnEnable() {
    ObjectTimers::OnEnable();
    // Each event has a single owner, so no two filled slots match and event i uses
    // EventCallTime[i]. If that list is too short, delayFor logs it and only that event is
    // skipped.
    auto same = [](const std::unique_ptr<Event>& a, const std::unique_ptr<Event>& b) { return a.get() == b.get(); };
    for (std::size_t i = 0; i < PlayEnvents.size(); ++i) {
        if (!PlayEnvents[i]) continue;
        if (auto delay = delayFor(PlayEnvents, i, EventCallTime, same, "PlayEnvents", "EventCallTime")) {
            StartCoroutine(ManimulatesEents(PlayEnvents[i].get(), *delay));
        }
    }
}

void SortEnableObjectAfterDelay::OnDisable() {
    ObjectTimers::OnDisable();
    if (isDisableOnDisable) setActive(DisableobjectOndisable, false);
}

Routine SortEnableObjectAfterDelay::ManimulatesEents(Event* playevent, float time) {
    co_await WaitForSecondsRealtime{time};
    // The routine belongs to this component, so the event it raises is still there.
    playevent->invoke();
}

}  // namespace mr::screens
