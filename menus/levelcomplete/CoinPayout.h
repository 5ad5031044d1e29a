#pragma once
// Paying a won stake into the stored coin balance: the balance is read, raised and written in
// one transaction, so a second writer on the same store (another process, a kill between the
// read and the write) can neither overwrite the raise nor be overwritten by it, and a write the
// disk refuses leaves the balance as it was and says so.
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

#include <cstdint>
#include <string>

namespace mr::menus {

struct CoinPayout {
    bool stored = false;
    std::int32_t balance = 0;  // after the payout when stored, else the balance that stays
    bool heldAtLimit = false;  // the raise would have passed the largest 32-bit balance
    std::string problem;       // why it was not stored, when it was not
};

// Adds `stake` to the stored "Coins". A negative stake never lowers the balance; a balance that
// would pass the largest 32-bit value is held there (the display and the shop read 32 bits).
CoinPayout payCoins(Preferences& prefs, std::int32_t stake);

// The error line of a payout that was held at the largest balance; nothing for any other.
void logHeld(Log& log, const CoinPayout& paid, std::int32_t stake);

}  // namespace mr::menus
