/*
 * Reads the coin balance from the preferences under game::constant::coins, taking 0 when none is
 * stored, and writes it as a decimal number into txt if that reference resolves.
 */
#include "menus/shop/showcoins.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"

#include <string>

namespace mr::menus {

void showcoins::describe(TypeBuilder<showcoins>& t) {
    t.field("txt", &showcoins::txt).handler("SetCoins", &showcoins::SetCoins);
}

void showcoins::SetCoins() {
    if (Text* text = txt.get()) text->setText(std::to_string(engine().prefs().GetInt(game::constant::coins, 0)));
}

}  // namespace mr::menus
