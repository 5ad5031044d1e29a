// Stored progress and the shared state: per-character keys, missing keys, and what survives a
// relaunch of the app (stored values) against what starts over (the shared in-memory state).
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/constant.h"
#include "game/level/GamePlay.h"
#include "tests/game/MiniGame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace mr::game {
namespace {

// All rows share one store. Key 10 must still read 0 after key 1 was written, which shows that the
// ids don't run into each other. The values 100 + id are all different and never 0, so they can't
// be mistaken for a missing key.
TEST(StoredProgress, PerCharacterKeysAreThePrefixFollowedByTheBareId) {
    struct Case {
        int id;
        const char* key;
    };
    const Case cases[] = {{0, "unlockCharcter0"}, {1, "unlockCharcter1"}, {10, "unlockCharcter10"}, {-1, "unlockCharcter-1"}};
    Engine engine(EngineOptions{false});
    Preferences& prefs = engine.prefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(constant::getPlayerPrefs(prefs, constant::unlockCharcter, c.id), 0) << "never written reads 0";
        constant::setPlayerPrefs(prefs, constant::unlockCharcter, 100 + c.id, c.id);
        EXPECT_EQ(prefs.GetInt(c.key, -999), 100 + c.id) << "written under exactly this key";
        EXPECT_EQ(constant::getPlayerPrefs(prefs, constant::unlockCharcter, c.id), 100 + c.id);
    }
    EXPECT_FALSE(prefs.HasKey("unlockCharcter01"));
    // Without an id the name itself is the key, with nothing appended.
    EXPECT_EQ(constant::getPlayerPrefs(prefs, "neverWritten"), 0);
    constant::setPlayerPrefs(prefs, constant::coins, 42);
    EXPECT_EQ(constant::getPlayerPrefs(prefs, "Coins"), 42);
}

TEST(StoredProgress, ARelaunchKeepsStoredValuesAndStartsTheSharedStateOver) {
    // The process id keeps runs at the same time apart, and the removal below clears what an
    // earlier run with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("mr-game-relaunch-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // The shared state is static and may still hold values from an earlier test in this
        // process.
        constant::restoreInitialValues();
        // Lives only in this block, so it is destroyed before the second engine opens the same
        // directory. What the second one reads must therefore have come from disk.
        Engine first(EngineOptions{false, dir});
        first.prefs().SetInt(constant::unlockLevel, 2);
        constant::setPlayerPrefs(first.prefs(), constant::unlockCharcter, 1, 3);
        first.prefs().SetInt(constant::coins, 70);
        constant::currentPlayer = 3;
        constant::currentLevel = 2;
        constant::isGame_Start = true;
    }
    constant::restoreInitialValues();  // a new process
    Engine second(EngineOptions{false, dir});
    EXPECT_EQ(constant::currentPlayer, 0);
    EXPECT_EQ(constant::currentLevel, 1);
    EXPECT_FALSE(constant::isGame_Start);
    EXPECT_TRUE(constant::currentplaynumbertoenable.empty());
    EXPECT_EQ(second.prefs().GetInt("unlocklevel", 0), 2);
    EXPECT_EQ(constant::getPlayerPrefs(second.prefs(), constant::unlockCharcter, 3), 1);
    EXPECT_EQ(second.prefs().GetInt("Coins", 0), 70);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mr::game
