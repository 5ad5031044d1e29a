// The level-complete coin multiplier: zone contacts set the multiplier and the stake, the video
// button freezes them and asks the services layer for a rewarded video, and only the video's
// reward pays the stake into the stored balance (once, in one transaction, held below overflow).
// A payout the store refuses stays owed (past its panel and scene) and is retried, a video that
// rewards after its panel has gone still pays the stake fixed at the press, and the panel says
// why a video paid nothing.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/constant.h"
#include "game/GameComponents.h"
#include "menus/levelcomplete/OwedCoins.h"
#include "menus/levelcomplete/sortCoinsRewardedChecked.h"
#include "menus/MenuComponents.h"
#include "menus/shop/showcoins.h"
#include "services/ports/VornRewardedVideoPort.h"
#include "services/ServicesComponents.h"
#include "services/VornUtility.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Spy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace mr::menus {
namespace {

using game::constant;

// Stands for the rewarded-video placement: records what the multiplier asks for, and lets the
// test end the video with or without the reward.
class FakeRewardedVideo final : public services::VornRewardedVideoPort {
public:
    void loadRewardedVideoAds() override {}
    // Keeps both callbacks instead of running them, so a test decides when and how the video ends.
    // A second call replaces the first pair.
    void showRewardedVideoAds(std::function<void()> onCompleted, std::function<void()> onFailed) override {
        ++shows;
        completed = std::move(onCompleted);
        // Noted before the move below, because a moved-from std::function no longer tells reliably
        // whether it held a callback.
        gaveFailed = static_cast<bool>(onFailed);
        failed = std::move(onFailed);
    }
    bool isRewardedVideoAdAvailable() override { return available; }

    bool available = true;
    int shows = 0;
    bool gaveFailed = false;
    std::function<void()> completed;
    std::function<void()> failed;
};

// A store whose writes can be refused, as on a full disk.
class RefusingPreferences final : public Preferences {
public:
    // Turns down writes only; reads go on answering from the inner store. A test that needs a
    // starting balance must set it before raising this flag.
    bool refuse = false;
    int GetInt(std::string_view key, int defaultValue) override { return inner_.GetInt(key, defaultValue); }
    std::string GetString(std::string_view key, std::string_view defaultValue) override { return inner_.GetString(key, defaultValue); }
    bool SetInt(std::string_view key, int value) override { return !refuse && inner_.SetInt(key, value); }
    bool SetString(std::string_view key, std::string_view value) override { return !refuse && inner_.SetString(key, value); }
    bool HasKey(std::string_view key) override { return inner_.HasKey(key); }
    bool DeleteKey(std::string_view key) override { return !refuse && inner_.DeleteKey(key); }
    bool DeleteAll() override { return !refuse && inner_.DeleteAll(); }
    // The change runs even while refusing. What it writes through this object is turned down by
    // the setters above, and the result is false whatever the change returned, as with a commit
    // that fails.
    bool Transaction(const std::function<bool()>& change) override { return inner_.Transaction(change) && !refuse; }
    // This wording turns up again in the log lines that two tests look for, so changing it here
    // means changing it there.
    std::string saveProblem() const override { return refuse ? "database or disk is full" : ""; }
    void Save() override {}
    std::vector<std::string> Keys() override { return inner_.Keys(); }

private:
    MemoryPreferences inner_;
};

// Builds an engine with the services, game and menu components, a fake video placement and a wired
// panel. Tests then drive the panel by hand: touch() reports a zone contact, showRewarded() is the
// press, rewardVideo() the reward. With the base of 4 set in start(), zone X3 stakes 12.
class CoinMultiplierTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.consoleLog = false;
        start(options);
    }

    // A test may call this again to swap SetUp's engine for one with other options. Every pointer
    // the fixture holds into the old engine is then replaced through the new services object and
    // makePanel().
    void start(const EngineOptions& options) {
        engine = std::make_unique<Engine>(options);
        services::registerServicesComponents(*engine);
        game::registerGameComponents(*engine);
        registerMenuComponents(*engine);
        // These values are static and outlive an engine, and some tests leave the base at 3 or
        // near the integer limits. The restore has to come before the base is set, or it could
        // undo it.
        constant::restoreInitialValues();
        constant::gameplaycoinConter = 4;

        GameObject& services = engine->createObject("Services");
        // The local variable shares its name with the namespace. A name in front of :: is looked
        // up among namespaces and types only, so both uses on this line compile.
        services.AddComponent<services::VornUtility>();
        // Created once per engine and not by makePanel(), yet tests end a video through this
        // pointer after a scene load. They rely on this object outliving the gameplay scene.
        video = services.AddComponent<FakeRewardedVideo>();
        makePanel();
    }

    // The level-complete panel with its multiplier and two coin displays, as a gameplay scene
    // holds them.
    void makePanel() {
        // Serves both the first panel and, as the scene's builder in loadTheNextLevel(), each
        // later one. It points all the panel members at the new objects, so a test that needs the
        // old panel must save its pointers first.
        GameObject& panel = engine->createObject("LevelCompletePanel");
        label = engine->createObject("Multiplier", &panel).AddComponent<Text>();
        stake = engine->createObject("Stake", &panel).AddComponent<Text>();
        button = &engine->createObject("VideoButton", &panel);
        GameObject& pointer = engine->createObject("Pointer", &panel);
        animator = pointer.AddComponent<Animator>();
        multiplier = pointer.AddComponent<sortCoinsRewardedChecked>();
        // These references are wired by hand here; the tests then read the same objects through
        // the fixture's own pointers.
        multiplier->x.reset(label);
        multiplier->cointxt.reset(stake);
        multiplier->stopMoving.reset(animator);
        multiplier->rewardedBtn.reset(button);
        notice = engine->createObject("Notice", &panel).AddComponent<Text>();
        multiplier->notice.reset(notice);
        // The count is not reset for a new panel, so it adds up the announcements of every panel
        // the test has built.
        multiplier->onRewardedGiven.addListener([this] { ++given; });
        // The last level's colliders must go from the list: zone() returns the first match, so a
        // stale entry would be found before the new one.
        zones.clear();
        // The fifth zone carries a tag that is no multiplier, for the contact that must change
        // nothing.
        for (const char* tag : {"X2", "X3", "X4", "X5", "Untagged"}) {
            GameObject& zone = engine->createObject(std::string("Zone") + tag, &panel);
            zone.setTag(tag);
            zones.push_back(zone.AddComponent<BoxCollider2D>());
        }
        displays.clear();
        // The two displays hang on objects of their own outside the panel, so they stay when a
        // test destroys the multiplier's object.
        GameObject& hud = engine->createObject("Hud");
        displays.push_back(hud.AddComponent<Text>());
        hud.AddComponent<showcoins>()->txt.reset(displays.back());
        GameObject& shop = engine->createObject("ShopCoins");
        displays.push_back(shop.AddComponent<Text>());
        shop.AddComponent<showcoins>()->txt.reset(displays.back());
    }

    // The next button's way out: the gameplay scene loads again with a panel of its own; the
    // panel and displays of the last level are gone.
    void loadTheNextLevel() {
        // A build list of one scene, whose builder is makePanel(); index 0 below is that scene.
        engine->scenes().setBuildList({SceneEntry{"Gameplay", [this](Engine&) {
                                                      makePanel();
                                                      return true;
                                                  }}});
        ASSERT_TRUE(engine->scenes().LoadScene(0));
        // A frame is run after the request, before the test goes on to use the pointers that
        // makePanel() sets.
        HeadlessRunner(*engine).step();
    }

    // Swaps in an empty store, so coins written earlier are not carried over and the balance must
    // be set after this call. The reference is taken before the move and stays good while the
    // engine holds the store, since moving the unique_ptr does not move the object.
    RefusingPreferences& refusingStore() {
        auto refusing = std::make_unique<RefusingPreferences>();
        RefusingPreferences& store = *refusing;
        engine->setPreferences(std::move(refusing));
        return store;
    }

    void runFrames(int n) { HeadlessRunner(*engine).step(n); }

    // Throws on an unknown tag instead of returning null, so a mistyped tag fails the test at once
    // with its name.
    Collider2D& zone(const std::string& tag) {
        for (BoxCollider2D* z : zones) {
            if (z->gameObject().tag() == tag) return *z;
        }
        throw std::runtime_error("no zone " + tag);
    }
    // Calls the contact handler directly, with no physics step, so a test decides exactly which
    // contacts are reported and in what order.
    void touch(const std::string& tag) { multiplier->OnTriggerStay2D(zone(tag)); }
    // The video ends with its reward: the placement runs the callback on the frame loop.
    void rewardVideo() {
        ASSERT_TRUE(video->completed);
        // The callback is taken out and the member cleared before it runs. A reward can then be
        // given only once per show, and a new video asked for from inside the callback would not
        // be wiped afterwards.
        auto callback = std::move(video->completed);
        video->completed = nullptr;
        callback();
    }
    Preferences& prefs() { return engine->prefs(); }
    // Both parts count: the component must be disabled and its playback stopped. A test that
    // restarts the pointer has to undo both.
    bool frozen() const { return !animator->enabled() && !animator->playing; }

    std::unique_ptr<Engine> engine;
    // The engine owns everything these raw pointers refer to. They dangle once the engine is
    // reset, and the panel's ones change with each makePanel().
    FakeRewardedVideo* video = nullptr;
    sortCoinsRewardedChecked* multiplier = nullptr;
    Text* label = nullptr;
    Text* stake = nullptr;
    Text* notice = nullptr;
    GameObject* button = nullptr;
    Animator* animator = nullptr;
    std::vector<BoxCollider2D*> zones;
    std::vector<Text*> displays;
    int given = 0;
};

// The plain path from contact to payout: X3 times the base of 4 stakes 12, and 50 + 12 leaves 62.
TEST_F(CoinMultiplierTest, WatchedVideoPaysTheStakeShownUnderThePointer) {
    prefs().SetInt(constant::coins, 50);
    touch("X3");
    EXPECT_EQ(label->text, "X3");
    EXPECT_EQ(stake->text, "12");

    multiplier->showRewarded();
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(multiplier->isRewardePressed);
    EXPECT_EQ(video->shows, 1);
    EXPECT_TRUE(video->gaveFailed) << "a video that cannot show is told on the panel";
    EXPECT_EQ(prefs().GetInt(constant::coins), 50) << "nothing is paid before the reward";

    rewardVideo();
    EXPECT_EQ(prefs().GetInt(constant::coins), 62);
    // After the payout the stake label shows the new balance, no longer the stake of 12.
    EXPECT_EQ(stake->text, "62");
    for (Text* display : displays) EXPECT_EQ(display->text, "62");
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(given, 1);
}

TEST_F(CoinMultiplierTest, ZoneContacts) {
    struct Case {
        const char* name;
        std::vector<std::string> contacts;
        std::string label;
        int stake;
    };
    // The cases run one after another on the same panel without a reset, so each starts from the
    // stake the last one left. Stakes are the multiplier times 4, for instance X5 gives 20.
    const Case cases[] = {
        {"each tag", {"X2"}, "X2", 8},
        {"X4", {"X4"}, "X4", 16},
        {"X5", {"X5"}, "X5", 20},
        {"unknown tag changes nothing", {"X2", "Untagged"}, "X2", 8},
        {"two zones: last reported wins", {"X5", "X2"}, "X2", 8},
        {"two zones the other way", {"X2", "X5"}, "X5", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& tag : c.contacts) touch(tag);
        EXPECT_EQ(label->text, c.label);
        EXPECT_EQ(multiplier->total, c.stake);
        EXPECT_EQ(stake->text, std::to_string(c.stake));
    }
}

// The animator is restarted by hand to let the pointer drift into X5 after the press. The stake
// must stay 2 x 4 = 8, so 10 becomes 18; taking the later contact would give 30.
TEST_F(CoinMultiplierTest, PressFreezesTheStakeEvenIfThePointerDrifts) {
    prefs().SetInt(constant::coins, 10);
    touch("X2");
    multiplier->showRewarded();
    animator->setEnabled(true);
    animator->Play();
    touch("X5");
    EXPECT_TRUE(frozen()) << "a contact after the press stops the pointer again";
    EXPECT_EQ(label->text, "X2");
    EXPECT_EQ(multiplier->total, 8);
    rewardVideo();
    EXPECT_EQ(prefs().GetInt(constant::coins), 18);
}

// With no contact the stake is zero. The reward still goes through the payout, and the displays
// show the unchanged balance of 7.
TEST_F(CoinMultiplierTest, PressBeforeAnyZoneStakesNothing) {
    prefs().SetInt(constant::coins, 7);
    multiplier->showRewarded();
    rewardVideo();
    EXPECT_EQ(prefs().GetInt(constant::coins), 7);
    for (Text* display : displays) EXPECT_EQ(display->text, "7");
}

// Three presses on one panel: no video to be had, a video closed early, then a rewarded one. The
// single X4 contact at the start still stakes 16 at the last press, so 30 becomes 46.
TEST_F(CoinMultiplierTest, NoVideoOrNoRewardPaysNothing) {
    prefs().SetInt(constant::coins, 30);
    touch("X4");
    video->available = false;
    multiplier->showRewarded();
    EXPECT_EQ(video->shows, 0);
    EXPECT_FALSE(multiplier->isRewardePressed);
    EXPECT_FALSE(frozen()) << "without a video the pointer keeps moving";

    video->available = true;
    multiplier->showRewarded();
    video->completed = nullptr;  // closed before the reward: the placement calls nothing
    HeadlessRunner(*engine).step();
    EXPECT_EQ(prefs().GetInt(constant::coins), 30);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(button->activeSelf()) << "the button stays for another try";

    multiplier->showRewarded();  // a second press asks again
    EXPECT_EQ(video->shows, 2);
    rewardVideo();
    EXPECT_EQ(prefs().GetInt(constant::coins), 46);
}

// Next is pressed before and after a rewarded video. Only the video adds its 5 x 4 = 20 to the 5
// coins, and onceNextCall is down again once the reward has been paid.
TEST_F(CoinMultiplierTest, NextButtonPaysNothing) {
    prefs().SetInt(constant::coins, 5);
    touch("X5");
    multiplier->nextbtnpressed();
    EXPECT_TRUE(multiplier->onceNextCall);
    EXPECT_EQ(prefs().GetInt(constant::coins), 5);
    multiplier->showRewarded();
    rewardVideo();
    EXPECT_FALSE(multiplier->onceNextCall);
    multiplier->nextbtnpressed();
    EXPECT_EQ(prefs().GetInt(constant::coins), 25);
}

TEST_F(CoinMultiplierTest, NoStoredCoinsStoresTheStake) {
    ASSERT_FALSE(prefs().HasKey(constant::coins));
    touch("X3");
    multiplier->showRewarded();
    rewardVideo();
    // The default of -1 tells a missing key from a stored zero. The result of 12 shows that a
    // missing balance counts as nothing when the stake is added.
    EXPECT_EQ(prefs().GetInt(constant::coins, -1), 12);
}

// The stake of 20 would pass the limit by 15. Signed overflow is undefined in C++, so the sum has
// to be held at the limit and not left to wrap.
TEST_F(CoinMultiplierTest, BalanceHeldAtTheLargestValueInsteadOfOverflowing) {
    const int largest = std::numeric_limits<std::int32_t>::max();
    prefs().SetInt(constant::coins, largest - 5);
    touch("X5");
    multiplier->showRewarded();
    rewardVideo();
    EXPECT_EQ(prefs().GetInt(constant::coins), largest);
    EXPECT_TRUE(engine->log().contains("would overflow"));
}

// Enabling the panel again shows the button and thaws the multiplier but keeps the stake.
TEST_F(CoinMultiplierTest, EnablingAgainShowsTheButton) {
    touch("X3");
    multiplier->showRewarded();
    rewardVideo();
    // Going off and on again is what clears the press and brings back the button that the payout
    // had hidden.
    multiplier->gameObject().SetActive(false);
    multiplier->gameObject().SetActive(true);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(multiplier->isRewardePressed);
}

TEST_F(CoinMultiplierTest, AVideoThatPaysNothingSaysWhyOnThePanel) {
    services::VornUtility* facade = services::VornUtility::Instance(*engine);
    ASSERT_NE(facade, nullptr);
    const auto frames = [&](int n) { HeadlessRunner(*engine).step(n); };
    struct Case {
        const char* name;
        // Runs after the press and stands for what the placement or the screen does next. The
        // multiplier learns of a video on screen from the facade's flag, which it sees only as
        // frames pass.
        std::function<void()> outcome;  // after the press
        const char* told;
    };
    const Case cases[] = {
        {"no video at the press", [&] {}, sortCoinsRewardedChecked::kNoVideo},
        {"the placement finds nothing to show", [&] { video->failed(); }, sortCoinsRewardedChecked::kNoVideo},
        {"the video never comes on screen", [&] { frames(4 * 60); }, sortCoinsRewardedChecked::kNoVideo},
        {"closed before its end", [&] {
             // The flag is up for two frames and then down for three with no reward between, which
             // the multiplier takes for a close before the end.
             facade->AdShowingAtTheMoment.store(true);
             frames(2);
             facade->AdShowingAtTheMoment.store(false);
             frames(3);
         }, sortCoinsRewardedChecked::kWatchToTheEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notice->setText("");
        // Availability is chosen by comparing the case's name, so renaming the first case without
        // changing this text would let its video show.
        video->available = std::string(c.name) != "no video at the press";
        multiplier->showRewarded();
        c.outcome();
        EXPECT_EQ(notice->text, c.told);
        EXPECT_TRUE(button->activeSelf()) << "the button stays for another try";
        EXPECT_EQ(given, 0);
    }
    video->available = true;
    touch("X2");
    // The presses above leave the panel pressed, and a pressed panel ignores contacts. Switching
    // it off and on lets the X2 contact after it count.
    multiplier->gameObject().SetActive(false);
    multiplier->gameObject().SetActive(true);
    touch("X2");
    multiplier->showRewarded();
    facade->AdShowingAtTheMoment.store(true);
    frames(2);
    EXPECT_EQ(notice->text, "") << "a video on screen clears the last word";
    // The flag falls and the reward comes with no frame between them, so by the next frame the
    // multiplier already knows that this close was rewarded.
    facade->AdShowingAtTheMoment.store(false);
    rewardVideo();
    frames(3);
    EXPECT_EQ(notice->text, "") << "a rewarded close is no close before the end";
    EXPECT_EQ(given, 1);
}

TEST_F(CoinMultiplierTest, APayoutTheStoreRefusesIsKeptToldAndRetried) {
    auto refusing = std::make_unique<RefusingPreferences>();
    RefusingPreferences* store = refusing.get();
    engine->setPreferences(std::move(refusing));
    // The balance goes in while the store still takes writes.
    store->SetInt(constant::coins, 40);
    touch("X3");
    multiplier->showRewarded();
    // Raised between the press and the reward, so that the payout is the write that gets refused.
    store->refuse = true;
    rewardVideo();
    EXPECT_EQ(store->GetInt(constant::coins, 0), 40);
    EXPECT_EQ(notice->text, "Your 12 coins cannot be stored yet; trying again");
    EXPECT_TRUE(engine->log().contains("Coins: 12 coins could not be stored (database or disk is full); trying again"));
    EXPECT_EQ(given, 0) << "nothing is announced as paid";
    EXPECT_NE(stake->text, "52") << "no balance is shown that was not kept";
    // Frames enough for retries while the store still refuses; none of them may change the balance
    // or lose the 12 coins.
    HeadlessRunner(*engine).step(120);
    EXPECT_EQ(store->GetInt(constant::coins, 0), 40);
    store->refuse = false;
    HeadlessRunner(*engine).step(120);
    EXPECT_EQ(store->GetInt(constant::coins, 0), 52) << "paid once the store takes it";
    EXPECT_EQ(stake->text, "52");
    EXPECT_EQ(notice->text, "");
    EXPECT_EQ(given, 1);
    // More frames after the payment, to catch a retry that would pay the same 12 coins again.
    HeadlessRunner(*engine).step(120);
    EXPECT_EQ(store->GetInt(constant::coins, 0), 52) << "and only once";
}

TEST_F(CoinMultiplierTest, AVideoThatRewardsAfterThePanelHasGonePaysTheStakeOfThePress) {
    prefs().SetInt(constant::coins, 9);
    touch("X5");
    multiplier->showRewarded();
    // A stake worked out again at the reward would use this base: 5 x 3 = 15, giving 24 instead of
    // 29.
    constant::gameplaycoinConter = 3;  // the next level draws its own base
    engine->Destroy(multiplier->gameObject());
    // The destroyed object goes within this frame, so the multiplier pointer must not be used
    // below. The callback has to pay without its component.
    HeadlessRunner(*engine).step();
    rewardVideo();
    EXPECT_EQ(prefs().GetInt(constant::coins), 29) << "the stake of the press: 5 x 4";
    for (Text* display : displays) EXPECT_EQ(display->text, "29");
}

// A video watched while the store refuses, its panel then left with next: the coins stay owed
// past the panel and its scene, the next level's panel says so, and they are stored once the
// store takes them, and only once.
struct OwedCase {
    // Also used as the test's name suffix, where GoogleTest takes only letters, digits and
    // underscores, and each name must be unique.
    const char* name;
    bool rewardedBeforeNext;  // else the video rewards after the level has reloaded
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const OwedCase& c, std::ostream* out) { *out << c.name; }

// The base fixture is already a testing::Test, so only the parameter interface is added.
class OwedPayoutTest : public CoinMultiplierTest, public ::testing::WithParamInterface<OwedCase> {};

TEST_P(OwedPayoutTest, ARefusedPayoutIsStoredOnceTheStoreTakesItThoughThePanelHasGone) {
    RefusingPreferences& store = refusingStore();
    store.SetInt(constant::coins, 40);
    touch("X3");
    multiplier->showRewarded();
    store.refuse = true;
    if (GetParam().rewardedBeforeNext) rewardVideo();
    multiplier->nextbtnpressed();
    // From here on notice, button, displays and multiplier are those of the new panel, while the
    // 12 coins belong to the old one.
    loadTheNextLevel();
    // In this case the callback outlives the panel and the scene that asked for the video.
    if (!GetParam().rewardedBeforeNext) rewardVideo();
    runFrames(3 * 60);
    EXPECT_EQ(store.GetInt(constant::coins, 0), 40);
    EXPECT_EQ(notice->text, "Your 12 coins cannot be stored yet; trying again") << "the next panel says what is owed";

    store.refuse = false;
    runFrames(2 * 60);
    EXPECT_EQ(store.GetInt(constant::coins, 0), 52);
    EXPECT_EQ(notice->text, "");
    for (Text* display : displays) EXPECT_EQ(display->text, "52") << "the coin displays show the stored balance";
    EXPECT_EQ(given, 0) << "the next panel was paid nothing of its own";
    EXPECT_TRUE(button->activeSelf()) << "the next panel's video is still to be had";
    runFrames(3 * 60);
    EXPECT_EQ(store.GetInt(constant::coins, 0), 52) << "and only once";

    touch("X2");
    multiplier->showRewarded();
    rewardVideo();
    // The new panel's X2 stakes 2 x 4 = 8 on top of the 52 already stored.
    EXPECT_EQ(store.GetInt(constant::coins, 0), 60) << "the next panel's own video pays its own stake";
}

INSTANTIATE_TEST_SUITE_P(CoinMultiplierTest, OwedPayoutTest,
                         ::testing::Values(OwedCase{"RewardedUnderThePanel", true}, OwedCase{"RewardedAfterTheLevelReloaded", false}),
                         [](const ::testing::TestParamInfo<OwedCase>& c) { return std::string(c.param.name); });

TEST_F(CoinMultiplierTest, CoinsOwedWhenTheGameEndsAreReportedLostInOneLine) {
    mr::test::TempDir data;
    EngineOptions options;
    options.consoleLog = false;
    options.dataDir = data.path();
    // Replaces SetUp's engine, which has no data folder, with one whose log can be read back from
    // a file.
    start(options);
    RefusingPreferences& store = refusingStore();
    store.SetInt(constant::coins, 40);
    // Each pass plays one level on its own panel: X3 leaves 12 coins owed and X2 another 8,
    // together 20. The store refuses from the first reward on.
    for (const char* zoneTag : {"X3", "X2"}) {
        touch(zoneTag);
        multiplier->showRewarded();
        store.refuse = true;
        rewardVideo();
        multiplier->nextbtnpressed();
        loadTheNextLevel();
    }
    runFrames(2 * 60);
    EXPECT_EQ(notice->text, "Your 20 coins cannot be stored yet; trying again") << "both levels' coins are owed";
    // Ending the engine is what turns the owed coins into lost ones, and the log is read only
    // after that. The store reference and all panel pointers are dead from here on.
    engine.reset();

    std::ifstream file(std::filesystem::path(data.path()) / "engine.log");
    std::string line;
    std::vector<std::string> lost;
    while (std::getline(file, line)) {
        if (line.find("are lost") != std::string::npos) lost.push_back(line);
    }
    // Stops the test here if the count is wrong, because the next check reads the first element.
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_NE(lost[0].find("Coins: 20 coins of watched videos could not be stored (database or disk is full) and are lost"),
              std::string::npos)
        << lost[0];
}

// Half the largest value times 5 is far above the range, and half the smallest times 4 is
// -4294967296, far below it. Each stake must stop at its limit.
TEST_F(CoinMultiplierTest, ALargeBaseHoldsTheStakeInsteadOfOverflowing) {
    constant::gameplaycoinConter = std::numeric_limits<std::int32_t>::max() / 2;
    touch("X5");
    EXPECT_EQ(multiplier->total, std::numeric_limits<std::int32_t>::max());
    constant::gameplaycoinConter = std::numeric_limits<std::int32_t>::min() / 2;
    multiplier->gameObject().SetActive(false);
    multiplier->gameObject().SetActive(true);
    touch("X4");
    EXPECT_EQ(multiplier->total, std::numeric_limits<std::int32_t>::min());
    prefs().SetInt(constant::coins, 3);
    multiplier->showRewarded();
    rewardVideo();
    EXPECT_EQ(prefs().GetInt(constant::coins), 3) << "a negative stake never lowers the balance";
}

// The type's table keeps two lists: handler() finds what a scene may bind, privateHandler() the
// component's own steps. Scheduling a private step by name must be refused as well.
TEST_F(CoinMultiplierTest, ItsOwnStepsAreListedButNotBindable) {
    const TypeInfo* info = multiplier->typeInfo();
    ASSERT_NE(info, nullptr);
    for (const char* step : {"EnableDisableRewardedbtn", "setcoinmuliple", "OnRewardedComplete2x"}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(info->handler(step), nullptr);
        EXPECT_NE(info->privateHandler(step), nullptr) << "still in the reflection table";
        EXPECT_FALSE(engine->delayedCalls().schedule(*multiplier, step, 0.0f));
    }
    for (const char* handler : {"showRewarded", "nextbtnpressed"}) EXPECT_NE(info->handler(handler), nullptr) << handler;
}

// find() only looks, while of() creates a holder when none counts. The test walks through two
// holders living side by side and each way one can go: with its whole object, or as a component
// alone.
TEST(OwedCoinsHolder, IsFoundWhileItStandsAndNoLongerOnceItsDestructionIsAsked) {
    auto owner = mr::test::makeQuietEngine();
    Engine& e = *owner;
    EXPECT_EQ(OwedCoins::find(e), nullptr) << "nothing owed yet";
    OwedCoins& first = OwedCoins::of(e);
    EXPECT_EQ(OwedCoins::find(e), &first);
    EXPECT_EQ(&OwedCoins::of(e), &first) << "one holder per engine";

    // One that comes another way waits beside it and takes over when it goes.
    GameObject& other = e.createObject("Other");
    OwedCoins* second = other.AddComponent<OwedCoins>();
    EXPECT_EQ(OwedCoins::find(e), &first) << "the first one stands";
    e.Destroy(first.gameObject());
    EXPECT_EQ(OwedCoins::find(e), second) << "the first one's object goes at the frame's end, but already does not count";
    // The first holder's object is really gone after this frame, so the reference to it must not
    // be used any more.
    e.frame(1.0 / 60.0);
    EXPECT_EQ(OwedCoins::find(e), second);

    // Only the component is destroyed here; the object named Other stays, which shows that find()
    // looks at the component's own state too.
    e.Destroy(*second);
    EXPECT_EQ(OwedCoins::find(e), nullptr) << "the component alone asked to go";
    e.frame(1.0 / 60.0);
    EXPECT_EQ(OwedCoins::find(e), nullptr);
    OwedCoins& third = OwedCoins::of(e);
    EXPECT_EQ(OwedCoins::find(e), &third) << "a new holder once the others are gone";
    EXPECT_EQ(third.gameObject().name(), "OwedCoins");
}

}  // namespace
}  // namespace mr::menus
