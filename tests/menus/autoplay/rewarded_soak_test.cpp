// Hundreds of levels of headless autoplay on one data folder, with the rewarded video's outcome
// drawn at random (seeded, so a failure repeats) before each level: watched to the reward, closed
// early, failed to show, no fill, each with the SDK's callbacks on the main thread or on a worker.
// The bot asks for the video on every win. After each level the stored balance must equal what
// the ad network rewarded (the stake of every close whose reward it granted) minus what the shop
// took: no coin lost, none paid twice.
//
// After a failed load or a failed show the placement loads nothing more for the rest of the run,
// so that launch ends there; the next launch on the same folder starts at the splash, buys in the
// shop what the balance affords (as a player with coins would) and plays on.
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/constant.h"
#include "menus/autoplay/RewardedVideoPresser.h"
#include "menus/levelcomplete/sortCoinsRewardedChecked.h"
#include "menus/shop/charcterSelection.h"
#include "tests/menus/autoplay/GameLaunch.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace mr::menus {
namespace {

using game::constant;
using nlohmann::json;
using test::GameLaunch;

constexpr std::uint32_t kSeed = 20261224;
#if defined(__SANITIZE_THREAD__)
// A level costs some twenty times more under ThreadSanitizer (300 would take some five minutes);
// what it looks for, the worker's callbacks against the frame loop, comes in every launch.
constexpr int kSoakLevels = 60;
#else
constexpr int kSoakLevels = 300;
#endif

enum class Outcome { Watch, CloseEarly, FailShow, NoFill };

const char* name(Outcome o) {
    switch (o) {
    case Outcome::Watch: return "watch";
    case Outcome::CloseEarly: return "close early";
    case Outcome::FailShow: return "fail to show";
    case Outcome::NoFill: return "no fill";
    }
    return "?";
}

// One level's rewarded scenario.
struct Draw {
    Outcome outcome = Outcome::Watch;
    bool worker = false;
    bool emptyFill = false;  // no fill as an empty answer rather than an error

    json patch() const {
        json rewarded = {{"fill", "ad"}, {"user", "watch"}, {"fail_show", false}, {"message", "No fill"}};
        if (outcome == Outcome::CloseEarly) rewarded["user"] = "close_early";
        if (outcome == Outcome::FailShow) rewarded["fail_show"] = true;
        if (outcome == Outcome::NoFill) rewarded["fill"] = emptyFill ? "empty" : "error";
        return {{"thread", worker ? "worker" : "main"}, {"ads", {{"rewarded", rewarded}}}};
    }
};

class Draws {
public:
    Draw next() {
        Draw d;
        d.outcome = static_cast<Outcome>(std::uniform_int_distribution<int>(0, 3)(random_));
        d.worker = std::uniform_int_distribution<int>(0, 1)(random_) == 1;
        d.emptyFill = std::uniform_int_distribution<int>(0, 1)(random_) == 1;
        return d;
    }

private:
    std::mt19937 random_{kSeed};
};

// Buys, cheapest first, every locked character the balance affords; returns the coins spent.
std::int64_t shop(GameLaunch& launch) {
    charcterSelection* shop = launch.engine->FindObjectOfType<charcterSelection>(true);
    if (!shop) {
        ADD_FAILURE() << "the menu has no character shop";
        return 0;
    }
    Preferences& prefs = launch.engine->prefs();
    std::int64_t spent = 0;
    for (std::size_t n = 1; n < shop->prices.size(); ++n) {
        const std::string key = std::string(constant::unlockCharcter) + std::to_string(n);
        const std::int32_t price = shop->prices[n];
        if (price <= 0 || prefs.GetInt(key, 0) == 1 || launch.coins() < price) continue;
        const std::int64_t before = launch.coins();
        shop->currectchar = static_cast<std::int32_t>(n);
        shop->BuybtnPressed();
        EXPECT_EQ(prefs.GetInt(key, 0), 1) << "character " << n << " was not unlocked with " << before << " coins";
        EXPECT_EQ(launch.coins(), before - price) << "character " << n;
        spent += price;
    }
    return spent;
}

// The placement holds nothing it can show and waits for no load: nothing reloads until a show.
bool placementSpent(const json& rewarded) {
    return !rewarded["ready"].get<bool>() && rewarded["pending"].get<int>() == 0 && !rewarded["showing"].get<bool>();
}

TEST(RewardedSoak, StoredCoinsAreTheRewardedStakesMinusPurchasesAfterEveryLevel) {
    mr::test::TempDir data;
    Draws draws;
    Draw draw = draws.next();
    std::int64_t rewardedStakes = 0;
    std::int64_t spent = 0;
    int played = 0;
    int launches = 0;
    int asked = 0;
    std::map<std::string, int> seen;  // what the panels saw, by drawn outcome and result
    while (played < kSoakLevels) {
        GameLaunch launch(data.path(), draw.patch());
        ++launches;
        ASSERT_EQ(launch.coins(), rewardedStakes - spent) << "the balance did not survive relaunch " << launches;
        ASSERT_TRUE(launch.reachGameplay([&] { spent += shop(launch); })) << "launch " << launches;
        ASSERT_EQ(launch.coins(), rewardedStakes - spent) << "after the shop of launch " << launches;

        game::AutoplaySession session(*launch.engine, launch.engine->scenes().indexOf("Gameplay"));
        RewardedVideoPresser videos(*launch.engine, 1);
        session.bot().setWonPanelPlayer(&videos);
        json before = launch.rewarded();
        bool relaunch = false;
        bool broken = false;
        const bool ok = session.play(kSoakLevels - played, {}, [&](const game::LevelResult& r) {
            ++played;
            const json after = launch.rewarded();
            const int rewardedCloses = after["rewardedCloses"].get<int>() - before["rewardedCloses"].get<int>();
            const int closes = after["closes"].get<int>() - before["closes"].get<int>();
            const int shows = after["shows"].get<int>() - before["shows"].get<int>();
            const RewardedVideoPresser::Panel& panel = videos.lastPanel();
            EXPECT_TRUE(r.won) << "level " << played;
            EXPECT_LE(rewardedCloses, 1) << "level " << played << ": one video per panel";
            if (panel.pressed) ++asked;
            if (rewardedCloses > 0) {
                // The stake is what the panel showed at the press: the base times the zone's multiplier.
                const std::int32_t base = constant::gameplaycoinConter;
                const sortCoinsRewardedChecked* m = launch.engine->FindObjectOfType<sortCoinsRewardedChecked>();
                EXPECT_TRUE(base == 3 || base == 4) << base;
                EXPECT_EQ(panel.stake % base, 0) << "level " << played << ": stake " << panel.stake << ", base " << base;
                EXPECT_EQ(m && m->x ? m->x->text : "(no multiplier label)", "X" + std::to_string(panel.stake / base))
                    << "level " << played << ": stake " << panel.stake;
                rewardedStakes += static_cast<std::int64_t>(panel.stake) * rewardedCloses;
            }
            const std::string result = shows == 0 ? "no video" : rewardedCloses ? "rewarded" : closes ? "closed" : "failed";
            ++seen[std::string(name(draw.outcome)) + (draw.worker ? " (worker): " : ": ") + result];
            const bool balanced = launch.coins() == rewardedStakes - spent;
            EXPECT_EQ(launch.coins(), rewardedStakes - spent)
                << "level " << played << " (launch " << launches << ", drawn " << name(draw.outcome) << (draw.worker ? " on a worker" : "")
                << "): stake " << panel.stake << ", rewarded closes " << rewardedCloses;
            EXPECT_EQ(panel.paid, static_cast<std::int64_t>(panel.stake) * rewardedCloses) << "level " << played;
            before = after;
            if (!balanced) {
                broken = true;  // the first level that went wrong is the one to look at
                session.stop();
                return;
            }

            draw = draws.next();
            if (placementSpent(after)) {
                relaunch = true;
                session.stop();
                return;
            }
            std::string error;
            ASSERT_TRUE(launch.sandbox().mergeScenario(draw.patch(), error)) << error;
        });
        ASSERT_TRUE(ok) << "launch " << launches << " stopped early";
        if (broken) return;
        if (!relaunch) break;
    }
    EXPECT_EQ(played, kSoakLevels);
    std::string summary;
    for (const auto& [what, n] : seen) summary += "\n  " + what + ": " + std::to_string(n);
    std::printf("rewarded soak (seed %u): %d levels in %d launches, %d videos asked for, %lld coins rewarded, %lld spent%s\n", kSeed,
                played, launches, asked, static_cast<long long>(rewardedStakes), static_cast<long long>(spent), summary.c_str());
    // Every outcome really happened, on both threads, and the shop really took coins.
    for (const char* result : {"watch: rewarded", "watch (worker): rewarded", "close early: closed", "close early (worker): closed",
                               "fail to show: failed", "fail to show (worker): failed"}) {
        EXPECT_GT(seen[result], 0) << result << summary;
    }
    EXPECT_GT(seen["no fill: no video"] + seen["no fill (worker): no video"], 0) << summary;
    EXPECT_GT(spent, 0) << "nothing was bought" << summary;
}

}  // namespace
}  // namespace mr::menus
