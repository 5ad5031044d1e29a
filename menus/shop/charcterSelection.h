#pragma once
// The character shop: shows one character at a time (its object, its details panel and its price),
// steps through characters 1 to players.size() - 1 with the arrows, and buys the shown one for
// coins. The shown character's unlockchar, enabled with its objects, makes it the one to play
// when it is unlocked.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Event.h"
#include "engine/ui/Text.h"
#include "screens/SceneRefs.h"

#include <cstdint>
#include <vector>

namespace mr::menus {

class charcterSelection : public Behaviour {
public:
    static void describe(TypeBuilder<charcterSelection>& t);

    screens::ObjectList players;          // character n at index n; index 0 is never shown
    screens::ObjectList propertiesPanel;  // details panel of each character
    std::vector<std::int32_t> prices;
    WeakRef<Text> pricetxt;
    std::int32_t currectchar = 0;  // the shown character
    // Raised when BUY finds too few coins, so the scene can tell the player.
    Event notEnoughCoins;

    void OnEnable() override;
    void OnDisable() override;

    void nextArrowPressed();
    void PreArrowPressed();
    // Buys the shown character. It does not ask whether that one is already unlocked, so the
    // scene offers the buy button on the locked look only.
    void BuybtnPressed();

private:
    // Hides every character, then shows `charno` with its details and its price.
    void Onoffallcharcters(std::int32_t charno);
    // False, after an error line naming what is missing, unless `charno` can be shown.
    bool canShow(std::int32_t charno) const;
    void hideAll();
    void click();
};

}  // namespace mr::menus
