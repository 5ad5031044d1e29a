/*
 * Browses characters one at a time and sells the one on show for stored coins. The arrows and the
 * buy button share currectchar, which indexes the players, details panels and prices alike, so the
 * three lists must stay in step. Every display or purchase first passes canShow(), which logs what
 * is missing. A purchase settles owed coins, then moves coins and unlock together in a
 * transaction, and redraws the character only once that is stored.
 */
#include "menus/shop/charcterSelection.h"

#include "engine/core/Engine.h"
#include "engine/core/Saturating.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "menus/levelcomplete/OwedCoins.h"
#include "screens/sound/soundManager.h"

#include <string>

namespace mr::menus {

using game::constant;

namespace {

screens::EntryRule characterEntries(const char* why) {
    return {1, [] { return std::size_t{2}; }, why};
}

}  // namespace

void charcterSelection::describe(TypeBuilder<charcterSelection>& t) {
    t.field(screens::checkedObjectList("players", &charcterSelection::players,
                              characterEntries("character n at index n, at least characters 0 and 1")))
        .required()
        .field(screens::checkedObjectList("propertiesPanel", &charcterSelection::propertiesPanel,
                                 characterEntries("the details panel of character n at index n")))
        .required()
        .field("prices", &charcterSelection::prices)
        .required()
        .field("pricetxt", &charcterSelection::pricetxt)
        .required()
        .field("currectchar", &charcterSelection::currectchar)
        .handler("nextArrowPressed", &charcterSelection::nextArrowPressed)
        .handler("PreArrowPressed", &charcterSelection::PreArrowPressed)
        .handler("BuybtnPressed", &charcterSelection::BuybtnPressed)
        .event("notEnoughCoins", &charcterSelection::notEnoughCoins);
}

// Each opening starts again at character 1, whatever was on show when the panel closed.
void charcterSelection::OnEnable() {
    currectchar = 1;
    Onoffallcharcters(1);
}

void charcterSelection::OnDisable() { hideAll(); }

void charcterSelection::nextArrowPressed() {
    click();
    // currectchar can be set from outside (scene data, the driver): step without overflowing.
    currectchar = addSaturated(currectchar, std::int32_t{1});
    // With four entries, 3 steps to 4 and wraps to 1, passing over index 0. A number still
    // negative after the step turns huge in the cast and wraps to 1 too.
    if (static_cast<std::size_t>(currectchar) >= players.size()) currectchar = 1;
    Onoffallcharcters(currectchar);
}

void charcterSelection::PreArrowPressed() {
    click();
    currectchar = subSaturated(currectchar, std::int32_t{1});
    // The other way round, with four entries, 1 steps to 0 and wraps to 3.
    if (currectchar <= 0) currectchar = static_cast<std::int32_t>(players.size()) - 1;
    Onoffallcharcters(currectchar);
}

void charcterSelection::BuybtnPressed() {
    click();
    // This check is what makes the direct index into prices below valid.
    if (!canShow(currectchar)) return;
    const std::int32_t price = prices[static_cast<std::size_t>(currectchar)];
    if (price < 0) {
        // A negative price would pay the player for buying.
        log().error("charcterSelection on '" + gameObject().path() + "': character " + std::to_string(currectchar) +
                    " has a negative price (" + std::to_string(price) + "); nothing bought");
        return;
    }
    // Coins of watched videos the store refused earlier are stored first, so they count here.
    if (auto* owed = OwedCoins::find(engine())) owed->settle();
    // The balance is read, checked and paid from in one transaction with the unlock: a kill, a
    // full disk or a second process can neither take the coins without the character nor
    // spend the same coins twice.
    Preferences& prefs = engine().prefs();
    // Tells the two failures apart, as the transaction gives false for both. It starts true so
    // that a store failing before the callback runs is not reported as too few coins.
    bool enough = true;
    const bool bought = prefs.Transaction([&] {
        const std::int32_t balance = prefs.GetInt(constant::coins, 0);
        // A balance equal to the price is enough: 500 coins buy a character costing 500 and leave
        // 0. As the price is not negative here, the subtraction below can neither overflow nor go
        // under zero.
        enough = balance >= price;
        if (!enough) return false;
        prefs.SetInt(constant::coins, balance - price);
        constant::setPlayerPrefs(prefs, constant::unlockCharcter, 1, currectchar);
        return true;
    });
    // Tested before bought, which is false in this case as well; the other order would log a
    // storage error for a player who is merely short of coins.
    if (!enough) {
        log().info("not coins");
        notEnoughCoins.invoke();
        return;
    }
    if (!bought) {
        log().error("charcterSelection on '" + gameObject().path() + "': character " + std::to_string(currectchar) +
                    " was not bought, the purchase could not be stored (" + prefs.saveProblem() + "); no coins spent");
        return;
    }
    Onoffallcharcters(currectchar);
}

void charcterSelection::Onoffallcharcters(std::int32_t charno) {
    // Checked before hideAll(), so a refused number leaves the character already on screen in
    // place.
    if (!canShow(charno)) return;
    hideAll();
    const auto n = static_cast<std::size_t>(charno);
    players[n]->SetActive(true);
    propertiesPanel[n]->SetActive(true);
    pricetxt->setText(std::to_string(prices[n]));
}

// Callers can simply return on false, since the reason is logged here. Only the first problem
// found is named, and prices, being plain numbers, can be checked by length alone.
bool charcterSelection::canShow(std::int32_t charno) const {
    std::string missing;
    if (!screens::entryAt(players, charno)) {
        missing = "field 'players' has no entry for character " + std::to_string(charno);
    } else if (!screens::entryAt(propertiesPanel, charno)) {
        missing = "field 'propertiesPanel' has no entry for character " + std::to_string(charno);
    } else if (static_cast<std::size_t>(charno) >= prices.size()) {
        missing = "field 'prices' has no entry for character " + std::to_string(charno);
    } else if (!pricetxt.get()) {
        missing = "field 'pricetxt' names no text";
    }
    if (missing.empty()) return true;
    log().error("charcterSelection on '" + gameObject().path() + "': " + missing + "; nothing shown or bought");
    return false;
}

void charcterSelection::hideAll() {
    // Both lists are switched off whole, index 0 included, so nobody has to remember which
    // character was showing.
    for (const auto& p : players) screens::setActive(p, false);
    for (const auto& p : propertiesPanel) screens::setActive(p, false);
}

void charcterSelection::click() { screens::soundManager::playClick(); }

}  // namespace mr::menus
