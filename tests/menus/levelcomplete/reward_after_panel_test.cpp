// Through the driver, as the autoplay bot can do it: the video button pressed, then the next
// button under a video that stays up (the gameplay screen reloads), then the video rewards and
// closes. The reward was watched, so the stake fixed at the press is stored.
#include "tests/menus/DriveRun.h"

#include <gtest/gtest.h>

namespace mr::menus {
namespace {

using nlohmann::json;

TEST(RewardAfterThePanel, AVideoRewardedAfterNextWasPressedStillPaysItsStake) {
    const json pointer = {{"path", "Canvas/LevelCompletePanel/Multiplier/Bar/Pointer"}, {"component", "sortCoinsRewardedChecked"}};
    auto on = [&](json r) {
        r.update(pointer);
        return r;
    };
    test::DriveRun d;
    d.request({{"cmd", "sandbox"}, {"set", {{"ads", {{"rewarded", {{"user", "driver"}}}}}}}});
    d.request({{"cmd", "until"}, {"scene", "Menu"}, {"max_seconds", 30}});
    d.request({{"cmd", "call"}, {"path", "MenuCanvas"}, {"component", "MainMenu"}, {"method", "PlaybtnPressed"}});
    d.request({{"cmd", "until"}, {"scene", "Gameplay"}, {"max_seconds", 30}});
    d.request({{"cmd", "step"}, {"frames", 60}});
    d.request({{"cmd", "prefs"}, {"op", "set_int"}, {"key", "Coins"}, {"value", 50}});
    d.request(on({{"cmd", "set"}, {"field", "total"}, {"value", 12}}));
    d.request(on({{"cmd", "call"}, {"method", "showRewarded"}}));
    d.request({{"cmd", "step"}, {"frames", 10}});
    const int showing = d.request({{"cmd", "sandbox"}, {"state", true}});
    d.request({{"cmd", "call"}, {"path", "GamePlay"}, {"component", "GamePlay"}, {"method", "nextbtnpressed"}});
    d.request({{"cmd", "step"}, {"frames", 120}});
    d.request({{"cmd", "sandbox"}, {"ad", "rewarded"}, {"action", "reward"}});
    d.request({{"cmd", "sandbox"}, {"ad", "rewarded"}, {"action", "close"}});
    d.request({{"cmd", "step"}, {"frames", 10}});
    const int coins = d.request({{"cmd", "prefs"}, {"op", "get_int"}, {"key", "Coins"}, {"default", 0}});
    const int state = d.request({{"cmd", "sandbox"}, {"state", true}});
    test::TempFolder data;
    ASSERT_TRUE(d.run(data.path())) << d.err();
    ASSERT_EQ(d.result(showing).at("rewarded").at("showing"), true) << "the video is up when next is pressed";
    EXPECT_EQ(d.result(state).at("rewarded").at("rewardedCloses"), 1);
    EXPECT_EQ(d.result(coins), 62) << "the stake of the press is paid though its panel has gone";
}

}  // namespace
}  // namespace mr::menus
