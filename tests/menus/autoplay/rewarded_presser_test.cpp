// The autoplay bot on the level-complete panel: which wins it asks for a rewarded video on, that
// it waits for the panel's interstitial and then for the video before next, and that what the
// video paid is what the stored balance gained.
#include "game/autoplay/AutoplaySession.h"
#include "menus/autoplay/RewardedVideoPresser.h"
#include "tests/menus/autoplay/GameLaunch.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mr::menus {
namespace {

using nlohmann::json;
using test::GameLaunch;

// What a test needs from one session, copied out because the launch and its data folder are gone
// when play() returns.
struct Played {
    std::vector<RewardedVideoPresser::Panel> panels;
    json rewarded;
    json interstitial;
    std::int64_t coins = 0;
    int videosAsked = 0;
    std::int64_t coinsPaid = 0;
    bool ok = false;
};

// Plays levels on a new data folder, with the presser asking for a video on every every-th win. If
// the gameplay screen does not open, the result keeps ok false and no panels, so callers check ok
// before they index panels.
Played play(const json& patch, int levels, int every) {
    mr::test::TempDir data;
    GameLaunch launch(data.path(), patch);
    Played out;
    if (!launch.reachGameplay()) {
        ADD_FAILURE() << "the gameplay screen did not open";
        return out;
    }
    game::AutoplaySession session(*launch.engine, launch.engine->scenes().indexOf("Gameplay"));
    RewardedVideoPresser videos(*launch.engine, every);
    session.bot().setWonPanelPlayer(&videos);
    out.ok = session.play(levels, {}, [&](const game::LevelResult& r) {
        EXPECT_TRUE(r.won);
        // Copied after each level, since lastPanel() only holds the latest one.
        out.panels.push_back(videos.lastPanel());
    });
    const json state = launch.sandbox().state();
    out.rewarded = state["rewarded"];
    out.interstitial = state["interstitial"];
    out.coins = launch.coins();
    out.videosAsked = videos.videosAsked();
    out.coinsPaid = videos.coinsPaid();
    return out;
}

// With every = 2 the three wins give press, no press, press: two videos asked for, and a total
// that is the sum of panels 0 and 2.
TEST(RewardedVideoPresser, AsksOnTheFirstWinAndEverySecondAfterAndTheStoredBalanceGainsWhatTheVideosPaid) {
    const Played p = play(json::object(), 3, 2);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.panels.size(), 3u);
    EXPECT_TRUE(p.panels[0].pressed);
    EXPECT_FALSE(p.panels[1].pressed);
    EXPECT_TRUE(p.panels[2].pressed);
    for (std::size_t i : {0u, 2u}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(p.panels[i].videoRequested);
        EXPECT_GT(p.panels[i].stake, 0);
        EXPECT_EQ(p.panels[i].paid, p.panels[i].stake) << "the video was watched to its reward";
    }
    EXPECT_EQ(p.panels[1].paid, 0);
    EXPECT_EQ(p.videosAsked, 2);
    EXPECT_EQ(p.coinsPaid, p.panels[0].paid + p.panels[2].paid);
    // The data folder started empty, so the whole balance has to come from the videos.
    EXPECT_EQ(p.coins, p.coinsPaid);
    // The panel's interstitial came up before the press and the video waited for it: a show under
    // another full-screen ad would have failed.
    EXPECT_GE(p.interstitial["shows"].get<int>(), 1);
    EXPECT_EQ(p.rewarded["shows"], 2);
    EXPECT_EQ(p.rewarded["rewardedCloses"], 2);
}

// Asks on both wins of two levels. Finishing the second level proves that the bot got past the
// first panel whatever the video did.
TEST(RewardedVideoPresser, WhatEachOutcomePaysAndThatTheBotMovesOn) {
    struct Case {
        const char* what;
        json rewarded;
        bool videoRequested;  // the press found a video to show
        bool paid;
    };
    const Case cases[] = {
        {"watched", json::object(), true, true},
        {"closed early", {{"user", "close_early"}}, true, false},
        {"failed to show", {{"fail_show", true}}, true, false},
        {"no fill", {{"fill", "error"}}, false, false},
        {"watched, callbacks on a worker", json::object(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json patch = {{"ads", {{"rewarded", c.rewarded}}}};
        // The worker case has the same rewarded settings as the plain watched one and is told
        // apart by its name, so renaming it would drop the thread setting without a failure.
        if (std::string(c.what).find("worker") != std::string::npos) patch["thread"] = "worker";
        const Played p = play(patch, 2, 1);
        ASSERT_TRUE(p.ok) << "the bot left the panel and the next level played";
        ASSERT_EQ(p.panels.size(), 2u);
        EXPECT_TRUE(p.panels[0].pressed);
        // Only the first panel is held to the case. After a failed load or show the placement
        // loads nothing more, so the second win would not repeat the outcome; the balance check
        // below covers both levels.
        EXPECT_EQ(p.panels[0].videoRequested, c.videoRequested);
        EXPECT_EQ(p.panels[0].paid, c.paid ? p.panels[0].stake : 0);
        EXPECT_EQ(p.coins, p.coinsPaid);
    }
}

// The "driver" setting leaves closing the video to the test, which never does it. The session must
// still finish its level: the bot gives up after a minute, presses next under the video and
// records no payment.
TEST(RewardedVideoPresser, AVideoThatNeverClosesIsLeftAfterAMinute) {
    mr::test::TempDir data;
    GameLaunch launch(data.path(), {{"ads", {{"rewarded", {{"user", "driver"}}}}}});
    ASSERT_TRUE(launch.reachGameplay());
    game::AutoplaySession session(*launch.engine, launch.engine->scenes().indexOf("Gameplay"));
    RewardedVideoPresser videos(*launch.engine, 1);
    session.bot().setWonPanelPlayer(&videos);
    ASSERT_TRUE(session.play(1, {}, {}));
    EXPECT_TRUE(videos.lastPanel().videoRequested);
    EXPECT_EQ(videos.lastPanel().paid, 0);
    EXPECT_TRUE(launch.engine->log().contains("Autoplay: the rewarded video stayed up for a minute; pressing next under it"));
}

// An interval of 0 turns the asking off. The balance of 0 after two wins also shows that winning
// alone adds nothing to the stored coins, which the balance checks in the other tests rely on.
TEST(RewardedVideoPresser, NeverAsksWhenToldNotTo) {
    const Played p = play(json::object(), 2, 0);
    ASSERT_TRUE(p.ok);
    for (const auto& panel : p.panels) EXPECT_FALSE(panel.pressed);
    EXPECT_EQ(p.rewarded["shows"], 0);
    EXPECT_EQ(p.coins, 0);
}

}  // namespace
}  // namespace mr::menus
