/*
 * Looks the displays up afresh on each call, so one created later needs no registration.
 */
#include "menus/levelcomplete/CoinDisplays.h"

#include "engine/core/Engine.h"
#include "menus/shop/showcoins.h"

namespace mr::menus {

void refreshCoinDisplays(Engine& engine) {
    for (showcoins* display : engine.FindObjectsOfType<showcoins>()) {
        if (display) display->SetCoins();
    }
}

}  // namespace mr::menus
