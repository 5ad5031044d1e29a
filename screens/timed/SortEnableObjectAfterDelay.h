#pragma once
// EnableObjectAfterDelay plus timed events: each listed event is raised at its own real-time delay
// after the holder is enabled. On disabling it optionally shows one object and hides another.
//
// The events are bound in scene data by position: "PlayEnvents[0]" to "PlayEnvents[15]". A
// position without a binding holds no event and is skipped.
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Event.h"
#include "screens/timed/ObjectTimers.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace mr::screens {

class SortEnableObjectAfterDelay : public ObjectTimers {
public:
    static void describe(TypeBuilder<SortEnableObjectAfterDelay>& t);

    static constexpr std::size_t kEventSlots = 16;

    std::vector<float> EventCallTime;
    std::vector<std::unique_ptr<Event>> PlayEnvents;  // null: no event at that position
    bool isDisableOnDisable = false;
    WeakRef<GameObject> DisableobjectOndisable;

    // The event at `position`, created (with the positions before it left empty) if needed.
    Event& eventAt(std::size_t position);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Waits `time` seconds of real time, then raises `playevent`.
    Routine ManimulatesEents(Event* playevent, float time);
};

}  // namespace mr::screens
