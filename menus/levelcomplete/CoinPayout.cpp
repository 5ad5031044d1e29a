/*
 * Raises the stored balance inside one transaction whose callback also fills in the result, and
 * reports a capped raise from that same result and stake.
 */
#include "menus/levelcomplete/CoinPayout.h"

#include "engine/core/Saturating.h"
#include "game/constant.h"

#include <algorithm>
#include <limits>
#include <string>

namespace mr::menus {

CoinPayout payCoins(Preferences& prefs, std::int32_t stake) {
    CoinPayout out;
    out.stored = prefs.Transaction([&] {
        const std::int32_t balance = prefs.GetInt(game::constant::coins, 0);
        const std::int32_t raised = addSaturated(balance, std::max<std::int32_t>(stake, 0));
        // Reaching the maximum exactly is no hold: from a balance of maximum - 5, a stake of 5 is
        // not flagged and 6 is.
        out.heldAtLimit = raised == std::numeric_limits<std::int32_t>::max() && stake > 0 &&
                          balance > std::numeric_limits<std::int32_t>::max() - stake;
        out.balance = raised;
        return prefs.SetInt(game::constant::coins, raised);
    });
    if (!out.stored) {
        out.problem = prefs.saveProblem();
        if (out.problem.empty()) out.problem = "the store refused the change";
        // The callback may already have put the raised sum here, so the stored value is read
        // again.
        out.balance = prefs.GetInt(game::constant::coins, 0);
    }
    return out;
}

void logHeld(Log& log, const CoinPayout& paid, std::int32_t stake) {
    if (!paid.heldAtLimit) return;
    log.error("Coins: a balance plus " + std::to_string(stake) + " would overflow; held at " +
              std::to_string(std::numeric_limits<std::int32_t>::max()));
}

}  // namespace mr::menus
