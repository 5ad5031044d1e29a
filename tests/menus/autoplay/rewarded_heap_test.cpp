// A long session of rewarded videos holds no more after each video than before it: the bot asks
// for a video on every win through the level-complete panel, the real placement and the SDK
// sandbox, and what the services layer, the sandbox and the log keep is counted after every level
// (an engine log with a small capture, so that it laps every level as a long session's does).
#include "ads/rewarded/VornRewardedVideo.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/constant.h"
#include "menus/autoplay/RewardedVideoPresser.h"
#include "menus/levelcomplete/sortCoinsRewardedChecked.h"
#include "tests/menus/autoplay/GameLaunch.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

namespace mr::menus {
namespace {

using nlohmann::json;
using test::GameLaunch;

#if defined(__SANITIZE_THREAD__)
constexpr int kHeapLevels = 18;
#else
constexpr int kHeapLevels = 30;
#endif
constexpr int kWarmLevels = 6;
constexpr std::size_t kLogLines = 4096;  // a level of play writes some three thousand lines

// What may not grow from video to video.
struct Held {
    std::size_t logTextBytes = 0;
    long adOwners = 0;           // owners of the rewarded ad the placement holds
    std::size_t listeners = 0;   // on that ad, all six events together
    int loadsWaiting = 0;        // in the sandbox
    std::size_t onRewardedGiven = 0;

    std::string text() const {
        return "log text " + std::to_string(logTextBytes) + " B, ad owners " + std::to_string(adOwners) + ", listeners " +
               std::to_string(listeners) + ", loads waiting " + std::to_string(loadsWaiting) + ", onRewardedGiven listeners " +
               std::to_string(onRewardedGiven);
    }
};

Held held(GameLaunch& launch) {
    Held h;
    h.logTextBytes = launch.engine->log().captureTextBytes();
    if (ads::VornRewardedVideo* placement = ads::VornRewardedVideo::Instance(*launch.engine)) {
        if (const auto& ad = placement->rewardedVideoAd) {
            h.adOwners = ad.use_count();
            h.listeners = ad->onAdFullScreenContentOpened.size() + ad->onAdFullScreenContentClosed.size() + ad->onAdImpressionRecorded.size() +
                          ad->onAdClicked.size() + ad->onAdFullScreenContentFailed.size() + ad->onAdPaid.size();
        }
    }
    const json rewarded = launch.rewarded();
    h.loadsWaiting = rewarded["pending"].get<int>() + static_cast<int>(rewarded["waiting"].get<std::size_t>());
    if (const sortCoinsRewardedChecked* m = launch.engine->FindObjectOfType<sortCoinsRewardedChecked>(true)) {
        h.onRewardedGiven = m->onRewardedGiven.listenerCount() + m->onRewardedGiven.persistentListenerCount();
    }
    return h;
}

TEST(RewardedHeap, AVideoOnEveryWinLeavesNothingBehindLevelAfterLevel) {
    mr::test::TempDir data;
    GameLaunch launch(data.path(), json::object(), kLogLines);
    ASSERT_TRUE(launch.reachGameplay());
    game::AutoplaySession session(*launch.engine, launch.engine->scenes().indexOf("Gameplay"));
    RewardedVideoPresser videos(*launch.engine, 1);
    session.bot().setWonPanelPlayer(&videos);
    int played = 0;
    int paid = 0;
    Held warm;
    Held most;
    // Levels write different mixes of lines: a level's log text is held against what the first
    // round of the campaign held at most, once every level has been met.
    std::size_t firstRoundLogBytes = 0;
    const bool ok = session.play(kHeapLevels, {}, [&](const game::LevelResult& r) {
        ++played;
        EXPECT_TRUE(r.won) << "level " << played;
        if (videos.lastPanel().paid > 0) ++paid;
        const Held now = held(launch);
        if (played == kWarmLevels) warm = now;
        if (played <= game::constant::totallevel) firstRoundLogBytes = std::max(firstRoundLogBytes, now.logTextBytes);
        if (played <= kWarmLevels) return;
        EXPECT_EQ(now.adOwners, warm.adOwners) << "level " << played;
        EXPECT_EQ(now.listeners, warm.listeners) << "level " << played;
        EXPECT_EQ(now.loadsWaiting, warm.loadsWaiting) << "level " << played;
        EXPECT_EQ(now.onRewardedGiven, warm.onRewardedGiven) << "level " << played;
        if (played > game::constant::totallevel) most.logTextBytes = std::max(most.logTextBytes, now.logTextBytes);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(paid, kHeapLevels) << "every level's video paid";
    std::printf("after level %d: %s; most log text later: %zu B\n", kWarmLevels, warm.text().c_str(), most.logTextBytes);
    EXPECT_EQ(warm.adOwners, 1) << "only the placement holds its ad";
    EXPECT_EQ(warm.listeners, 6u) << "one handler on each of the six events";
    // The lines in the capture differ a little from level to level; what they hold may not creep.
    EXPECT_GT(kHeapLevels, game::constant::totallevel) << "some levels are played a second time";
    EXPECT_LE(most.logTextBytes, firstRoundLogBytes + firstRoundLogBytes / 4) << warm.text();
}

}  // namespace
}  // namespace mr::menus
