// The whole road from a fresh install, through the real executable: launch, the splash bar opens
// the menu, the first-run defaults are stored, the shop sells a character for coins put in the
// store, a level is chosen and the gameplay scene opens with that character; a second launch in
// a new process still owns the purchase. The headless autoplay takes the same road.
#include "tests/menus/DriveRun.h"

#include <gtest/gtest.h>

namespace mr::menus {
namespace {

using nlohmann::json;
using test::DriveRun;
using test::TempFolder;

// These helpers only build JSON commands. A DriveRun collects them through request(), which
// returns a number; run() then plays them all in one process, and result() looks up the answer by
// that number. No command can therefore depend on an earlier answer.
json click(const std::string& path) { return {{"cmd", "click"}, {"path", path}}; }
// The default of -1 shows up as a wrong value when the key was never stored.
json prefsGet(const std::string& key) { return {{"cmd", "prefs"}, {"op", "get_int"}, {"key", key}, {"default", -1}}; }
// Tells a key that was never stored from one stored as 0, which a get with a default cannot do.
json prefsHas(const std::string& key) { return {{"cmd", "prefs"}, {"op", "has"}, {"key", key}}; }
json currentPlayer() { return {{"cmd", "static"}, {"class", "constant"}, {"field", "currentPlayer"}}; }
json activeAt(const std::string& path) { return {{"cmd", "find"}, {"path", path}}; }
json step() { return {{"cmd", "step"}, {"frames", 1}}; }

const std::string kMain = "MenuCanvas/MainMenuPanel";
const std::string kShop = "MenuCanvas/CharcterPanel";

TEST(Road, FromAFreshInstallThroughTheShopIntoALevelAndTheBuyOutlivesTheProcess) {
    // Declared outside both runs, because the second process must find the folder the first one
    // wrote to.
    TempFolder data;

    DriveRun first;
    const int startScene = first.request({{"cmd", "scene"}});
    const int menu = first.request({{"cmd", "until"}, {"scene", "Menu"}, {"max_seconds", 5}});
    const int level = first.request(prefsGet("unlocklevel"));
    const int char1 = first.request(prefsGet("unlockCharcter1"));
    // Has to come before the command that sets the coins, or the key would exist whatever the
    // first run stored.
    const int coinsBefore = first.request(prefsHas("Coins"));
    // Enough for the purchase: 300 less the price of 20 leaves the 280 expected below, in this
    // process and in the next.
    first.request({{"cmd", "prefs"}, {"op", "set_int"}, {"key", "Coins"}, {"value", 300}});
    first.request(step());
    first.request(click(kMain + "/CharactersButton"));
    first.request(step());
    const int coinText = first.request({{"cmd", "get"}, {"path", kShop + "/Coins"}, {"component", "Text"}, {"field", "text"}});
    first.request(click(kShop + "/NextButton"));
    first.request(click(kShop + "/Details/Details2/Locked/BuyButton"));
    const int coinsAfter = first.request(prefsGet("Coins"));
    const int char2 = first.request(prefsGet("unlockCharcter2"));
    const int chosen = first.request(currentPlayer());
    first.request(step());
    first.request(click(kShop + "/PlayButton"));
    first.request(step());
    first.request(click("MenuCanvas/LevelPanel/Level1/Unlocked"));
    const int gameplay = first.request({{"cmd", "until"}, {"scene", "Gameplay"}, {"max_seconds", 5}});
    first.request(step());
    const int played = first.request(activeAt("Characters/Character2"));
    const int other = first.request(activeAt("Characters/Character1"));
    // Everything above was only queued; the game runs here. An ASSERT, since there are no answers
    // to check if the run fails.
    ASSERT_TRUE(first.run(data.path())) << first.err();

    EXPECT_EQ(first.result(startScene).value("name", ""), "Splash");
    EXPECT_EQ(first.result(menu).value("reached", false), true) << "the splash bar opens the menu";
    EXPECT_EQ(first.result(level), 1);
    EXPECT_EQ(first.result(char1), 1);
    EXPECT_EQ(first.result(coinsBefore), false);
    EXPECT_EQ(first.result(coinText), "300");
    EXPECT_EQ(first.result(coinsAfter), 280);
    EXPECT_EQ(first.result(char2), 1);
    EXPECT_EQ(first.result(chosen), 2);
    EXPECT_EQ(first.result(gameplay).value("reached", false), true);
    // The fallback given to value() is the opposite of what is expected, so an answer without the
    // field fails the check. The same holds for the other value() checks.
    EXPECT_EQ(first.result(played).value("activeInHierarchy", false), true) << "the bought character plays";
    EXPECT_EQ(first.result(other).value("activeInHierarchy", true), false);

    DriveRun second;
    // Asked before the menu opens, while the choice still has its initial value. The choice lives
    // in a static field and is not carried over, unlike the purchase in the store.
    const int fresh = second.request(currentPlayer());
    second.request({{"cmd", "until"}, {"scene", "Menu"}, {"max_seconds", 5}});
    const int owned = second.request(prefsGet("unlockCharcter2"));
    const int coins = second.request(prefsGet("Coins"));
    second.request(step());
    second.request(click(kMain + "/CharactersButton"));
    second.request(click(kShop + "/NextButton"));
    const int unlockedLook = second.request(activeAt(kShop + "/Details/Details2/Unlocked"));
    const int buyButton = second.request(activeAt(kShop + "/Details/Details2/Locked/BuyButton"));
    // Nothing is bought in this run, so the answer of 2 comes from browsing alone: moving to an
    // owned character chooses it, while a locked one is left unchosen.
    const int again = second.request(currentPlayer());
    ASSERT_TRUE(second.run(data.path())) << second.err();

    EXPECT_EQ(second.result(fresh), 0) << "a new process starts from the initial state";
    EXPECT_EQ(second.result(owned), 1);
    EXPECT_EQ(second.result(coins), 280);
    EXPECT_EQ(second.result(unlockedLook).value("activeInHierarchy", false), true);
    EXPECT_EQ(second.result(buyButton).value("activeInHierarchy", true), false) << "nothing to buy twice";
    EXPECT_EQ(second.result(again), 2);
}

TEST(Road, TheHeadlessAutoplayStartsAtTheSplashAndPressesTheMenusPlayButton) {
    TempFolder data;
    const test::ProcessOutput r = test::runMorphrace({"play", "--headless", "--autoplay", "1", "--data-dir", data.path()}, "");
    ASSERT_TRUE(r.exitedZero()) << r.out << r.err;
    const auto menu = r.out.find("menu after 0.85 s, play pressed, gameplay screen after 1.70 s");
    const auto level = r.out.find("level 1  won");
    // Both ASSERTs must precede the comparison. npos is the largest value of its type, so with the
    // level line absent the order check would still pass.
    ASSERT_NE(menu, std::string::npos) << r.out;
    ASSERT_NE(level, std::string::npos) << r.out;
    EXPECT_LT(menu, level);

    // A new process on the same folder, queried without waiting for the menu, so the values are
    // those the autoplay run left behind.
    DriveRun after;
    const int character = after.request(prefsGet("unlockCharcter1"));
    const int stored = after.request(prefsGet("unlocklevel"));
    ASSERT_TRUE(after.run(data.path())) << after.err();
    EXPECT_EQ(after.result(character), 1) << "the menu stored its first-run defaults on the way";
    // The menu stores 1 on a first run, and winning level 1 moves it on to 2.
    EXPECT_EQ(after.result(stored), 2);
}

}  // namespace
}  // namespace mr::menus
