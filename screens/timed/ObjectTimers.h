#pragma once
// What the two timed activation components share: lists of objects to show and to hide, each
// entry on its own real-time delay counted from the moment the holder is enabled, and an object
// to show when the holder is disabled. Delays pair with list entries by position: an entry uses
// the time at the position of its object's first occurrence in its list.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"
#include "screens/SceneRefs.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace mr::screens {

class ObjectTimers : public Behaviour {
public:
    ObjectList EnableObjects;
    std::vector<float> EnableTime;
    ObjectList DisableObjects;
    std::vector<float> DisableTime;
    bool isEnableObjectOnDisable = false;
    WeakRef<GameObject> EnableobjectOndisable;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Waits `time` seconds of real time, then shows or hides `obj`.
    Routine ManimulatesObject(WeakRef<GameObject> obj, float time, bool active);
    // The delay for the entry at `position` of a list whose entries pair with `times`: the time
    // at the first occurrence of the same entry, or none (after an error line) if `times` is
    // too short.
    template <class Entry, class Same>
    std::optional<float> delayFor(const std::vector<Entry>& list, std::size_t position, const std::vector<float>& times,
                                  Same same, const char* listName, const char* timesName) const {
        std::size_t first = position;
        for (std::size_t i = 0; i < position; ++i) {
            if (same(list[i], list[position])) {
                first = i;
                break;
            }
        }
        if (first < times.size()) return times[first];
        reportNoTime(listName, position, timesName, first);
        return std::nullopt;
    }

private:
    void startObjectTimers(const ObjectList& list, const std::vector<float>& times, bool active, const char* listName,
                           const char* timesName);
    void reportNoTime(const char* listName, std::size_t position, const char* timesName, std::size_t first) const;
};

}  // namespace mr::screens
