// Payouts into one stored balance from two stores opened on the same file, as two game processes
// would if the folder lock were bypassed: every payout is one transaction, so none overwrites
// another and no coin is lost however the writes interleave.
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/constant.h"
#include "menus/levelcomplete/CoinPayout.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace mr::menus {
namespace {

TEST(CoinPayout, TwoStoresOnOneFileLoseNoCoinOverConcurrentPayouts) {
    constexpr int kPayoutsEach = 300;
    constexpr std::int32_t kStake = 7;
    mr::test::TempDir dir;
    Log log(false);
    // Each store waits for the other's write lock far longer than the game's default, so a
    // machine slowed by other work (or a sanitizer) cannot turn the wait into a refusal: what is
    // checked is that no payout is lost or doubled, not how fast the lock changes hands.
    constexpr std::chrono::seconds kPatientWait{60};
    auto first = SqlitePreferences::open(dir.path(), log, kPatientWait);
    auto second = SqlitePreferences::open(dir.path(), log, kPatientWait);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->SetInt(game::constant::coins, 100));
    std::atomic<int> refused{0};
    auto pay = [&](Preferences& store) {
        for (int i = 0; i < kPayoutsEach; ++i) {
            if (!payCoins(store, kStake).stored) ++refused;
        }
    };
    std::thread a(pay, std::ref(*first));
    std::thread b(pay, std::ref(*second));
    a.join();
    b.join();
    EXPECT_EQ(refused.load(), 0) << "a busy store waits its turn";
    EXPECT_EQ(first->GetInt(game::constant::coins, 0), 100 + 2 * kPayoutsEach * kStake);
    EXPECT_EQ(second->GetInt(game::constant::coins, 0), 100 + 2 * kPayoutsEach * kStake);
}

}  // namespace
}  // namespace mr::menus
