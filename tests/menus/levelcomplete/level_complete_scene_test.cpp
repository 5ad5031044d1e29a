// The coin multiplier as a player meets it in the game's own scenes: the services object from the
// splash scene, the SDK sandbox as the ad network, a level won in the gameplay scene. The pointer
// sweeps the bar, a click on the video button stops it in a zone, and the sandbox's simulated
// user decides whether the video pays. While the reward panel is open it takes every click.
#include "ads/AdsComponents.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/scene/BuildList.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/constant.h"
#include "game/GameComponents.h"
#include "game/level/GamePlay.h"
#include "menus/levelcomplete/sortCoinsRewardedChecked.h"
#include "menus/MenuComponents.h"
#include "sdk/sandbox/SandboxPlatform.h"
#include "services/ServicesComponents.h"
#include "services/VornUtility.h"
#include "tests/support/Assets.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

namespace mr::menus {
namespace {

using game::constant;

const std::string kPanel = "Canvas/LevelCompletePanel";
const std::string kPointer = kPanel + "/Multiplier/Bar/Pointer";

using mr::test::assetsDir;

class LevelCompleteScene {
public:
    // `user` is what the sandbox's simulated user does with a rewarded video.
    explicit LevelCompleteScene(const std::string& user) {
        constant::restoreInitialValues();
        services::registerServicesComponents(*engine);
        ads::registerAdsComponents(*engine);
        game::registerGameComponents(*engine);
        registerMenuComponents(*engine);
        if (!installBuildList(*engine, assetsDir())) throw std::runtime_error("no build list");
        sdk::SandboxOptions sandbox;
        std::string error;
        // No other full-screen ad gets in the way of the video.
        const nlohmann::json scenario = {
            {"ads",
             {{"appOpen", {{"fill", "error"}}},
              {"interstitial", {{"fill", "error"}}},
              {"rewarded", {{"latency", 0.1}, {"user", user}, {"watch_seconds", 1}}}}}};
        if (!sdk::mergeScenario(sandbox.scenario, scenario, error)) throw std::runtime_error(error);
        sdk::installSandboxPlatform(*engine, std::move(sandbox));
    }

    // From the splash scene (which brings the services object and starts the ads SDK) into the
    // gameplay scene, with a rewarded video loaded and `coins` in the store.
    void openGameplay(int coins) {
        ASSERT_TRUE(engine->loadSceneNow(0)) << errors();
        ASSERT_TRUE(runner.until([&] { return scene() == "Menu"; }, 10.0)) << errors();
        services::VornUtility* facade = services::VornUtility::Instance(*engine);
        ASSERT_NE(facade, nullptr);
        ASSERT_TRUE(runner.until([&] { return facade->isRewardedVideoAvailable(); }, 5.0)) << errors();
        engine->prefs().SetInt(constant::coins, coins);
        ASSERT_TRUE(engine->loadSceneNow(engine->scenes().indexOf("Gameplay"))) << errors();
        runner.step();
    }
    void winLevel() {
        auto* gameplay = engine->FindObjectOfType<game::GamePlay>();
        ASSERT_NE(gameplay, nullptr);
        gameplay->startbtnPressed();
        runner.advance(0.5);
        gameplay->winGame();
        runner.step();
    }

    GameObject& at(const std::string& path) {
        GameObject* o = engine->findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return at(path).GetComponent<Text>()->text; }
    std::string multiplier() { return text(kPanel + "/Multiplier/Label"); }
    std::string stake() { return text(kPanel + "/Multiplier/Stake"); }
    float pointerX() { return at(kPointer).GetComponent<RectTransform>()->anchoredPosition.x; }

    // A player's click on the middle of the element at `path`; returns the path of the button it
    // fired, empty when it fired none.
    std::string click(const std::string& path) {
        Input& input = *engine->findModule<Input>();
        input.queueClick(at(path).GetComponent<RectTransform>()->canvasRect().centre());
        runner.step();
        return input.lastClickedPath().value_or("");
    }

    const std::string& scene() const { return engine->scenes().GetActiveScene().name; }
    std::string errors() { return mr::test::LogProbe(engine->log()).errorText(); }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineOptions{false});
    HeadlessRunner runner{*engine};
};

struct PayoutCase {
    const char* name;
    const char* user;  // the simulated user's answer to the video
    const char* zone;  // where the player stops the pointer
    int multiplier;
    bool paid;
};

class MultiplierPayout : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(MultiplierPayout, TheVideoButtonStopsThePointerAndOnlyAWatchedVideoPaysBaseTimesZone) {
    const PayoutCase& c = GetParam();
    LevelCompleteScene s(c.user);
    s.openGameplay(50);
    s.winLevel();
    ASSERT_TRUE(s.shown(kPanel));
    const int base = constant::gameplaycoinConter;
    ASSERT_TRUE(base == 3 || base == 4) << base;
    EXPECT_EQ(s.text(kPanel + "/Coins"), "50");

    // One sweep of the bar shows every zone's multiplier, each with its stake.
    std::set<std::string> seen;
    std::set<float> positions;
    for (int frame = 0; frame < 150; ++frame) {
        s.runner.step();
        positions.insert(s.pointerX());
        seen.insert(s.multiplier());
        const std::string label = s.multiplier();
        ASSERT_EQ(label.size(), 2u) << "frame " << frame;
        EXPECT_EQ(s.stake(), std::to_string(base * (label[1] - '0'))) << label;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"X2", "X3", "X4", "X5"}));
    EXPECT_GT(positions.size(), 50u) << "the pointer moves";

    ASSERT_TRUE(s.runner.until([&] { return s.multiplier() == c.zone; }, 3.0));
    s.runner.step();  // well inside the zone
    ASSERT_EQ(s.multiplier(), c.zone);
    EXPECT_EQ(s.click(kPanel + "/VideoButton"), kPanel + "/VideoButton");
    const float stoppedAt = s.pointerX();
    const std::string stake = std::to_string(base * c.multiplier);

    s.runner.advance(2.0);  // the video plays and closes
    EXPECT_EQ(s.pointerX(), stoppedAt) << "the pointer stays where the button stopped it";
    EXPECT_EQ(s.multiplier(), c.zone);
    const int balance = c.paid ? 50 + base * c.multiplier : 50;
    EXPECT_EQ(s.engine->prefs().GetInt(constant::coins, -1), balance);
    EXPECT_EQ(s.text(kPanel + "/Coins"), std::to_string(balance)) << "the panel's coin display";
    EXPECT_EQ(s.stake(), c.paid ? std::to_string(balance) : stake);
    EXPECT_EQ(s.shown(kPanel + "/VideoButton"), !c.paid) << "a close without reward leaves the button";
    EXPECT_EQ(s.shown(kPanel + "/Multiplier/BalanceCaption"), c.paid);
    EXPECT_EQ(s.shown(kPanel + "/Multiplier/StakeCaption"), !c.paid);

    // The next button still leads on, and pays nothing more.
    EXPECT_EQ(s.click(kPanel + "/NextButton"), kPanel + "/NextButton");
    EXPECT_TRUE(s.shown("Canvas/RestartLoadingPanel"));
    EXPECT_EQ(s.engine->prefs().GetInt(constant::coins, -1), balance);
    EXPECT_EQ(s.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, MultiplierPayout,
                         ::testing::Values(PayoutCase{"WatchedInX2", "watch", "X2", 2, true},
                                           PayoutCase{"WatchedInX5", "watch", "X5", 5, true},
                                           PayoutCase{"WatchedInX4", "watch", "X4", 4, true},
                                           PayoutCase{"ClosedEarlyInX3", "close_early", "X3", 3, false}),
                         mr::test::ByCaseName());

TEST(RewardPanel, WhileItShowsAClickOnAButtonUnderneathDoesNothing) {
    LevelCompleteScene s("watch");
    s.openGameplay(50);
    s.winLevel();
    services::VornUtility* facade = services::VornUtility::Instance(*s.engine);
    ASSERT_TRUE(s.runner.until([&] { return facade->isRewardedInterestitialAvailble(); }, 5.0)) << s.errors();
    facade->ShowRewardedInterStitialHandler([] {}, "Watch an ad for a bonus", false);
    s.runner.step();
    ASSERT_TRUE(s.shown("Services/RewardPanel"));

    // Every point of the screen belongs to the panel: its backdrop, or its own decline button.
    const auto* multiplier = s.at(kPointer).GetComponent<sortCoinsRewardedChecked>();
    for (const char* under : {"/VideoButton", "/NextButton", "/HomeButton", "/Coins", "/Multiplier/Bar"}) {
        SCOPED_TRACE(under);
        EXPECT_EQ(s.click(kPanel + under), "");
    }
    EXPECT_FALSE(multiplier->isRewardePressed) << "the video button underneath was not pressed";
    EXPECT_FALSE(s.shown("Canvas/RestartLoadingPanel"));
    EXPECT_FALSE(s.shown("Canvas/LoadingPanel"));
    EXPECT_TRUE(s.shown("Services/RewardPanel"));
    EXPECT_EQ(s.click("Services/RewardPanel/NoThanks"), "Services/RewardPanel/NoThanks");

    // Closed, the panel underneath takes its clicks again.
    ASSERT_FALSE(s.shown("Services/RewardPanel"));
    EXPECT_EQ(s.click(kPanel + "/NextButton"), kPanel + "/NextButton");
    EXPECT_TRUE(s.shown("Canvas/RestartLoadingPanel"));
}

}  // namespace
}  // namespace mr::menus
