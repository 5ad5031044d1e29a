/*
 * Reads and writes stored integers through the preferences object the caller passes in, and
 * separately resets the values held in memory.
 */
#include "game/constant.h"

#include "engine/prefs/Preferences.h"

namespace mr::game {

std::string constant::perIdKey(std::string_view name, std::int32_t idNo) {
    // No separator goes between name and id, so a name ending in a digit can clash: "a1" with 2
    // and "a" with 12 both give "a12".
    std::string key(name);
    key += std::to_string(idNo);
    return key;
}

std::int32_t constant::getPlayerPrefs(Preferences& prefs, std::string_view name) { return prefs.GetInt(name, 0); }

std::int32_t constant::getPlayerPrefs(Preferences& prefs, std::string_view name, std::int32_t idNo) {
    return prefs.GetInt(perIdKey(name, idNo), 0);
}

void constant::setPlayerPrefs(Preferences& prefs, std::string_view name, std::int32_t value) {
    prefs.SetInt(name, value);
}

void constant::setPlayerPrefs(Preferences& prefs, std::string_view name, std::int32_t value, std::int32_t idNo) {
    prefs.SetInt(perIdKey(name, idNo), value);
}

// Repeats the header's initial values by hand, so a changed default must be changed in both
// places.
void constant::restoreInitialValues() {
    currentLevel = 1;
    currentPlayer = 0;
    isLevelSelectionFromGamePlay = false;
    totallevel = 12;
    isGame_Start = false;
    currentplaynumbertoenable.clear();
    isStopTochangeRequired = false;
    gameplaycoinConter = 1;
}

}  // namespace mr::game
