/*
 * Starts one coroutine per listed object when the holder is enabled; each waits out its delay and
 * then switches its object on or off.
 */
#include "screens/timed/ObjectTimers.h"

#include "engine/core/Engine.h"

namespace mr::screens {

void ObjectTimers::OnEnable() {
    startObjectTimers(EnableObjects, EnableTime, true, "EnableObjects", "EnableTime");
    startObjectTimers(DisableObjects, DisableTime, false, "DisableObjects", "DisableTime");
}

void ObjectTimers::OnDisable() {
    if (isEnableObjectOnDisable) setActive(EnableobjectOndisable, true);
}

Routine ObjectTimers::ManimulatesObject(WeakRef<GameObject> obj, float time, bool active) {
    // The reference is weak and held by value, so an object destroyed during the wait is simply
    // skipped.
    co_await WaitForSecondsRealtime{time};
    setActive(obj, active);
}

void ObjectTimers::startObjectTimers(const ObjectList& list, const std::vector<float>& times, bool active,
                                     const char* listName, const char* timesName) {
    auto same = [](const WeakRef<GameObject>& a, const WeakRef<GameObject>& b) { return a.get() == b.get(); };
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Empty entries are passed over without an error but keep their position, so later delays
        // don't shift.
        if (!list[i].get()) continue;
        // For a list A, B, A with times 1, 2, 3, the third entry waits 1 second, the time of A's
        // first occurrence.
        if (auto delay = delayFor(list, i, times, same, listName, timesName)) {
            StartCoroutine(ManimulatesObject(list[i], *delay, active));
        }
    }
}

void ObjectTimers::reportNoTime(const char* listName, std::size_t position, const char* timesName, std::size_t first) const {
    log().error(std::string(typeName()) + " on '" + gameObject().path() + "': " + listName + "[" + std::to_string(position) +
                "] has no delay (" + timesName + " has no entry " + std::to_string(first) + "); that entry is skipped");
}

}  // namespace mr::screens
