/*
 * Looks up the stored state of charID once per enabling and drives both panels and
 * constant::currentPlayer from that answer, so a state stored later shows at the next enabling.
 */
#include "menus/shop/unlockchar.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "screens/SceneRefs.h"

namespace mr::menus {

using game::constant;

void unlockchar::describe(TypeBuilder<unlockchar>& t) {
    t.field("charID", &unlockchar::charID).field("unlockpanel", &unlockchar::unlockpanel).field("lockedpanel", &unlockchar::lockedpanel);
}

void unlockchar::OnEnable() {
    // Exactly 1 means unlocked; any other stored value is locked.
    const bool unlocked = constant::getPlayerPrefs(engine().prefs(), constant::unlockCharcter, charID) == 1;
    // A locked character leaves the earlier choice in place.
    if (unlocked) constant::currentPlayer = charID;
    screens::setActive(unlockpanel, unlocked);
    screens::setActive(lockedpanel, !unlocked);
}

}  // namespace mr::menus
