/*
 * Shows each level through a pair of objects, one for the unlocked look and one for the locked, of
 * which exactly one is active after a successful pass.
 */
#include "menus/shop/LevelSelection.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"

#include <string>

namespace mr::menus {

using game::constant;

namespace {

// Index 0 is unused, so 10 levels need 11 entries; a negative count becomes 0 before the unsigned
// cast could make it huge.
screens::EntryRule levelEntries() {
    return {1, [] { return static_cast<std::size_t>(constant::totallevel < 0 ? 0 : constant::totallevel) + 1; },
            "one per level, from level 1 to the number of levels"};
}

}  // namespace

void LevelSelection::describe(TypeBuilder<LevelSelection>& t) {
    t.field(screens::checkedObjectList("unlocklevels", &LevelSelection::unlocklevels, levelEntries()))
        .required()
        .field(screens::checkedObjectList("lockedlevels", &LevelSelection::lockedlevels, levelEntries()))
        .required()
        .field("temp", &LevelSelection::temp);
}

void LevelSelection::OnEnable() {
    temp = kUnlockedCount;
    activeLevel();
}

void LevelSelection::activeLevel() {
    // Both lists are checked in full before anything is switched, which lets the second loop
    // dereference without tests.
    for (std::int32_t i = 1; i <= constant::totallevel; ++i) {
        const char* missing = !screens::entryAt(unlocklevels, i) ? "unlocklevels" : !screens::entryAt(lockedlevels, i) ? "lockedlevels" : nullptr;
        if (missing) {
            log().error("LevelSelection on '" + gameObject().path() + "': field '" + missing + "' has no entry for level " +
                        std::to_string(i) + "; the level list is left as it was");
            return;
        }
    }
    for (std::int32_t i = 1; i <= constant::totallevel; ++i) {
        // With temp at 2 and five levels, 1 and 2 show unlocked, 3 to 5 locked.
        const bool unlocked = i <= temp;
        screens::entryAt(unlocklevels, i)->SetActive(unlocked);
        screens::entryAt(lockedlevels, i)->SetActive(!unlocked);
    }
}

}  // namespace mr::menus
