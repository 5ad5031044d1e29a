#pragma once
// The game's shared state: one set of values for the whole process, through which the menus and
// the gameplay screen hand information to each other across scene loads; the names of the keys
// under which progress is stored; and small integer read/write helpers for those keys.
//
// The values live in memory only: they start from the values below in every new process and keep
// whatever was written last while it runs. Only what goes into the stored preferences survives a
// restart. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mr {
class Preferences;
}

namespace mr::game {

class constant {
public:
    constant() = delete;

    // Level being played; after a completion, the next level. Levels are numbered from 1.
    static inline std::int32_t currentLevel = 1;
    // Character to play: an index into the gameplay screen's list of characters.
    static inline std::int32_t currentPlayer = 0;
    // Key of the stored level number.
    static constexpr std::string_view unlockLevel = "unlocklevel";
    // Prefix of the per-character unlock keys ("unlockCharcter" then the id: "unlockCharcter1").
    static constexpr std::string_view unlockCharcter = "unlockCharcter";
    // Key of the stored coin balance.
    static constexpr std::string_view coins = "Coins";
    // Makes the main menu open on its level selection (and clear the flag).
    static inline bool isLevelSelectionFromGamePlay = false;
    // Number of levels: the campaign's twelve, one entry each in the gameplay scene's `levels`
    // and the menu's level list. A completion past the last one wraps the stored level.
    static inline std::int32_t totallevel = 12;
    // True while a race runs: from the start button until a win (a failure leaves it set).
    static inline bool isGame_Start = false;
    // Form numbers the form buttons may select while a decision zone holds the player; empty
    // until the player first stays in one.
    static inline std::vector<std::int32_t> currentplaynumbertoenable;
    // True while the player stays in a decision zone.
    static inline bool isStopTochangeRequired = false;
    // Base coin count of the last completed level (3 or 4).
    static inline std::int32_t gameplaycoinConter = 1;

    // The integer stored under `name`, 0 if none.
    static std::int32_t getPlayerPrefs(Preferences& prefs, std::string_view name);
    // The integer stored under the per-id key of `name` and `idNo`, 0 if none.
    static std::int32_t getPlayerPrefs(Preferences& prefs, std::string_view name, std::int32_t idNo);
    static void setPlayerPrefs(Preferences& prefs, std::string_view name, std::int32_t value);
    static void setPlayerPrefs(Preferences& prefs, std::string_view name, std::int32_t value, std::int32_t idNo);

    // `name` followed directly by the decimal id: ("unlockCharcter", 10) -> "unlockCharcter10",
    // ("unlockCharcter", -1) -> "unlockCharcter-1".
    static std::string perIdKey(std::string_view name, std::int32_t idNo);

    // Puts every value back to what a new process starts with: tests and the automation driver
    // use it to stand for a relaunch of the app.
    static void restoreInitialValues();
};

}  // namespace mr::game
