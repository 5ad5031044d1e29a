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
#include "ads/AdsComponents.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/scene/BuildList.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "menus/MenuComponents.h"
#include "menus/autoplay/RewardedVideoPresser.h"
#include "menus/levelcomplete/sortCoinsRewardedChecked.h"
#include "menus/mainmenu/MainMenu.h"
#include "menus/shop/charcterSelection.h"
#include "services/ServicesComponents.h"
#include "sdk/sandbox/Sandbox.h"
#include "sdk/sandbox/SandboxPlatform.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace mr::menus {
namespace {

using game::constant;
using nlohmann::json;

constexpr std::uint32_t kSeed = 20261224;
#if defined(__SANITIZE_THREAD__)
// A frame costs some ten times more under ThreadSanitizer; what it looks for (the worker's
// callbacks against the frame loop) shows within the first launches.
constexpr int kLevels = 60;
#else
constexpr int kLevels = 300;
#endif

std::filesystem::path assetsDir() {
    const char* root = std::getenv("MORPHRACE_SOURCE_DIR");
    return std::filesystem::path(root && *root ? root : MORPHRACE_SOURCE_DIR) / "assets";
}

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

// Until the gameplay scene's level-complete panel carries the coin multiplier, a small one is
// put on it when the scene loads: a pointer resting on an "X3" zone and the video button.
void addMultiplierIfMissing(Engine& engine) {
    GameObject* panel = engine.findByPath("Canvas/LevelCompletePanel");
    if (!panel || panel->GetComponentInChildren<sortCoinsRewardedChecked>(true)) return;
    auto placed = [&](const char* name, glm::vec2 at, glm::vec2 size) -> GameObject& {
        GameObject& o = engine.createObject(name, panel);
        RectTransform* rect = o.AddComponent<RectTransform>();
        rect->anchoredPosition = at;
        rect->size = size;
        return o;
    };
    GameObject& zone = placed("ZoneX3", {0, -200}, {120, 60});
    zone.setTag("X3");
    zone.AddComponent<BoxCollider2D>()->isTrigger = true;
    Text* label = placed("Multiplier", {0, -300}, {200, 60}).AddComponent<Text>();
    Text* stake = placed("Stake", {0, -360}, {200, 60}).AddComponent<Text>();
    GameObject& button = placed("VideoButton", {0, -460}, {300, 100});
    GameObject& pointer = placed("Pointer", {0, -200}, {20, 80});
    pointer.AddComponent<BoxCollider2D>()->isTrigger = true;
    sortCoinsRewardedChecked* multiplier = pointer.AddComponent<sortCoinsRewardedChecked>();
    multiplier->x.reset(label);
    multiplier->cointxt.reset(stake);
    multiplier->rewardedBtn.reset(&button);
    WeakRef<sortCoinsRewardedChecked> target(multiplier);
    button.AddComponent<Button>()->onClick.addListener([target] {
        if (sortCoinsRewardedChecked* m = target.get()) m->showRewarded();
    });
}

// One launch of the game on the data folder, as the executable makes it: the SDK sandbox with the
// shipped scenario and `patch` over it, every layer's components, the build list, the splash.
struct Launch {
    Launch(const std::filesystem::path& data, const json& patch) {
        constant::restoreInitialValues();  // a new process starts from the initial shared state
        engine = std::make_unique<Engine>(EngineOptions{false, data});
        engine->setFrameClock(std::make_unique<FixedFrameClock>(1.0 / 60.0));
        engine->time().setSimulatedUtc(1735689600 /* 2025-01-01 */, 0);
        sdk::SandboxOptions options;
        std::string error;
        EXPECT_TRUE(sdk::mergeScenarioFile(options.scenario, (assetsDir() / "sandbox" / "default.json").string(), error)) << error;
        EXPECT_TRUE(sdk::mergeScenario(options.scenario, patch, error)) << error;
        options.dataDir = data;
        platform = &sdk::installSandboxPlatform(*engine, std::move(options));
        services::registerServicesComponents(*engine);
        ads::registerAdsComponents(*engine);
        game::registerGameComponents(*engine);
        registerMenuComponents(*engine);
        EXPECT_TRUE(installBuildList(*engine, assetsDir()));
        engine->scenes().addSceneLoaded([e = engine.get()](const Scene& s) {
            if (s.name == "Gameplay") addMultiplierIfMissing(*e);
        });
        EXPECT_TRUE(engine->loadSceneNow(0));
    }
    ~Launch() { engine.reset(); }  // the sandbox's worker goes with the engine

    sdk::Sandbox& sandbox() { return platform->sandbox(); }
    json rewarded() { return sandbox().state()["rewarded"]; }
    std::int64_t coins() { return engine->prefs().GetInt(constant::coins, 0); }

    std::unique_ptr<Engine> engine;
    sdk::SandboxPlatform* platform = nullptr;
};

// Buys, cheapest first, every locked character the balance affords; returns the coins spent.
std::int64_t shop(Launch& launch) {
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

// From the splash to the gameplay screen through the main menu, shopping on the way.
bool reachGameplay(Launch& launch, std::int64_t& spent) {
    HeadlessRunner run(*launch.engine);
    MainMenu* menu = nullptr;
    if (!run.until(
            [&] {
                menu = launch.engine->FindObjectOfType<MainMenu>();
                return menu && menu->isActiveAndEnabled();
            },
            15.0)) {
        return false;
    }
    spent += shop(launch);
    menu->PlaybtnPressed();
    return run.until(
        [] {
            game::GameManager* registry = game::GameManager::get();
            return registry && registry->gameplay && registry->gameplay->isActiveAndEnabled();
        },
        15.0);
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
    while (played < kLevels) {
        Launch launch(data.path(), draw.patch());
        ++launches;
        ASSERT_EQ(launch.coins(), rewardedStakes - spent) << "the balance did not survive relaunch " << launches;
        ASSERT_TRUE(reachGameplay(launch, spent)) << "launch " << launches;
        ASSERT_EQ(launch.coins(), rewardedStakes - spent) << "after the shop of launch " << launches;

        game::AutoplaySession session(*launch.engine, launch.engine->scenes().indexOf("Gameplay"));
        RewardedVideoPresser videos(*launch.engine, 1);
        session.bot().setWonPanelPlayer(&videos);
        json before = launch.rewarded();
        bool relaunch = false;
        const bool ok = session.play(kLevels - played, {}, [&](const game::LevelResult& r) {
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
                EXPECT_GT(panel.stake, 0) << "level " << played << ": the pointer rests on a zone";
                rewardedStakes += static_cast<std::int64_t>(panel.stake) * rewardedCloses;
            }
            const std::string result = shows == 0 ? "no video" : rewardedCloses ? "rewarded" : closes ? "closed" : "failed";
            ++seen[std::string(name(draw.outcome)) + (draw.worker ? " (worker): " : ": ") + result];
            ASSERT_EQ(launch.coins(), rewardedStakes - spent)
                << "level " << played << " (launch " << launches << ", drawn " << name(draw.outcome) << (draw.worker ? " on a worker" : "")
                << "): stake " << panel.stake << ", rewarded closes " << rewardedCloses;
            EXPECT_EQ(panel.paid, static_cast<std::int64_t>(panel.stake) * rewardedCloses) << "level " << played;
            before = after;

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
        if (!relaunch) break;
    }
    EXPECT_EQ(played, kLevels);
    std::string summary;
    for (const auto& [what, n] : seen) summary += "\n  " + what + ": " + std::to_string(n);
    std::printf("rewarded soak: %d levels in %d launches, %d videos asked for, %lld coins rewarded, %lld spent%s\n", played,
                launches, asked, static_cast<long long>(rewardedStakes), static_cast<long long>(spent), summary.c_str());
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
