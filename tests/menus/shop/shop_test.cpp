// The shop and the level list: stepping through characters 1 to n-1, buying with stored coins,
// the unlock flag deciding the look and the character to play, hiding everything on leaving, the
// fixed count of unlocked levels, the coin text, the click player, and the references a scene
// must give (refused at load) or that go missing later (reported by the operation that needs them).
#include "engine/audio/AudioModule.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/constant.h"
#include "menus/levelcomplete/OwedCoins.h"
#include "menus/shop/charcterSelection.h"
#include "menus/shop/LevelSelection.h"
#include "menus/shop/showcoins.h"
#include "screens/sound/soundManager.h"
#include "tests/menus/MenuRig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace mr::menus {
namespace {

using game::constant;
using screens::soundManager;
using nlohmann::json;
using test::MenuRig;

// Builds one scene node in the shape the loader reads. The defaults give an active node without
// components or children, so a caller that wants an inactive leaf must spell out both empty arrays
// first, as the Character nodes do.
json object(const std::string& name, json components = json::array(), json children = json::array(), bool active = true) {
    return {{"name", name}, {"active", active}, {"components", components}, {"children", children}};
}

// Characters 0..prices.size()-1 (0 is never shown), each with a details panel whose unlockchar
// switches an unlocked and a locked look; the buy button sits on the locked look.
json shopScene(const std::vector<int>& prices) {
    // The index in these four lists is the character's number. Slot 0 stays null in players and
    // panels so that character 1 sits at index 1, yet its objects are still built, which lets
    // shownCharacters() notice character 0 if it were shown.
    json characters = json::array(), details = json::array(), players = json::array(), panels = json::array();
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const std::string n = std::to_string(i);
        characters.push_back(object("Character" + n, json::array(), json::array(), false));
        // One press has two listeners: the purchase on Shop, then SetCoins on the coin text. The
        // purchase is listed first so that the text can read the balance it leaves. Calling
        // BuybtnPressed() directly goes past the second listener.
        json buy = object("Buy", json::array({{{"type", "Button"},
                                               {"bindings", {{"onClick", json::array({{{"target", "Shop"},
                                                                                        {"component", "charcterSelection"},
                                                                                        {"handler", "BuybtnPressed"}},
                                                                                       {{"target", "Shop/Coins"},
                                                                                        {"component", "showcoins"},
                                                                                        {"handler", "SetCoins"}}})}}}}}));
        json unlock = {{"type", "unlockchar"},
                       {"fields",
                        {{"charID", i},
                         {"unlockpanel", "Shop/Details/Details" + n + "/Unlocked"},
                         {"lockedpanel", "Shop/Details/Details" + n + "/Locked"}}}};
        // Both looks start active inside an inactive panel, so a test that finds one of them
        // hidden has seen it being switched.
        details.push_back(object("Details" + n, json::array({unlock}),
                                 json::array({object("Unlocked"), object("Locked", json::array(), json::array({buy}))}), false));
        players.push_back(i == 0 ? json(nullptr) : json("Shop/Characters/Character" + n));
        panels.push_back(i == 0 ? json(nullptr) : json("Shop/Details/Details" + n));
    }
    // Shop starts inactive, which leaves a test room to store coins and unlock flags, or swap the
    // whole store, between loading the scene and openShop().
    json shop = object("Shop",
                       json::array({{{"type", "charcterSelection"},
                                     {"fields",
                                      {{"players", players},
                                       {"propertiesPanel", panels},
                                       {"prices", prices},
                                       {"pricetxt", "Shop/Price"}}}}}),
                       json::array({object("Characters", json::array(), characters), object("Details", json::array(), details),
                                    object("Price", json::array({{{"type", "Text"}}})),
                                    object("Coins", json::array({{{"type", "Text"}},
                                                                 {{"type", "showcoins"}, {"fields", {{"txt", "Shop/Coins"}}}}}))}),
                       false);
    // Levels starts inactive with each level's Open look off and its Shut look on. That is the
    // reverse of what the level list test expects, so the test passes only if the looks are really
    // switched.
    json levels = object(
        "Levels",
        json::array({{{"type", "LevelSelection"},
                      {"fields",
                       {{"unlocklevels", json::array({nullptr, "Levels/Level1/Open", "Levels/Level2/Open"})},
                        {"lockedlevels", json::array({nullptr, "Levels/Level1/Shut", "Levels/Level2/Shut"})}}}}}),
        json::array({object("Level1", json::array(), json::array({object("Open", json::array(), json::array(), false), object("Shut")})),
                     object("Level2", json::array(), json::array({object("Open", json::array(), json::array(), false), object("Shut")}))}),
        false);
    json sound = object("Sound", json::array({{{"type", "AudioSource"}},
                                              {{"type", "soundManager"}, {"fields", {{"click", "click"}, {"source", "Sound"}}}}}));
    // The order matters: the load test reaches the shop's fields through objects[1] and the level
    // list's through objects[2], so a new object belongs at the end.
    return {{"objects", json::array({sound, shop, levels})}};
}

// Loads the scene into an engine of its own. It is the base of the Shop fixture and also stands
// alone where a test needs other prices. The default makes character 1 free, 2 cost 100 and 3 cost
// 250.
struct ShopRig {
    explicit ShopRig(std::vector<int> prices = {0, 0, 100, 250}) : rig{{{"Shop", shopScene(prices).dump()}}} {
        prefs().SetInt("unlockCharcter1", 1);  // what the main menu stores on a first run
    }
    MenuRig rig;
    Preferences& prefs() { return rig.engine().prefs(); }
    charcterSelection& shop() { return rig.get<charcterSelection>("Shop"); }
    void openShop() { rig.object("Shop").SetActive(true); }
    // The characters whose object is shown, as "1" or "" (none) or "1,2".
    std::string shownCharacters() {
        // A character counts when both its object and its details panel are active, so one left
        // half switched reads as not shown. The four indices fit the default prices.
        std::string out;
        for (int i = 0; i < 4; ++i) {
            if (rig.active("Shop/Characters/Character" + std::to_string(i)) &&
                rig.active("Shop/Details/Details" + std::to_string(i))) {
                out += (out.empty() ? "" : ",") + std::to_string(i);
            }
        }
        return out;
    }
    std::string price() { return rig.get<Text>("Shop/Price").text; }
    std::string coinText() { return rig.get<Text>("Shop/Coins").text; }
    bool unlockedLook(int n) { return rig.active("Shop/Details/Details" + std::to_string(n) + "/Unlocked"); }
    bool buyShown(int n) { return rig.active("Shop/Details/Details" + std::to_string(n) + "/Locked/Buy"); }
    // Clicks the button itself, so both onClick listeners take part, and passes on the result of
    // click(), which the tests require to be true while the locked look is shown.
    bool pressBuy(int n) { return rig.get<Button>("Shop/Details/Details" + std::to_string(n) + "/Locked/Buy").click(); }
    // Steps forward until n is selected. n must lie between 1 and the last index of prices: the
    // arrow wraps from the last character to 1, so with 0 or a larger n the loop would not end.
    void showCharacter(int n) {
        while (shop().currectchar != n) shop().nextArrowPressed();
    }
};

// GoogleTest builds a new Shop for each test, so the engine, its scene and its stored values start
// afresh.
struct Shop : ::testing::Test, ShopRig {};

TEST_F(Shop, ArrowsStepThroughCharactersOneToThreeAndNeverShowZero) {
    openShop();
    std::string forward = shownCharacters() + price();
    for (int i = 0; i < 3; ++i) {
        shop().nextArrowPressed();
        forward += " " + shownCharacters() + price();
    }
    // Each word is the shown character followed directly by its price: "1" and "0" give "10", "2"
    // and "100" give "2100", "3" and "250" give "3250". The third step wraps round to character 1.
    EXPECT_EQ(forward, "10 2100 3250 10");
    std::string backward = shownCharacters();
    for (int i = 0; i < 3; ++i) {
        shop().PreArrowPressed();
        backward += " " + shownCharacters();
    }
    // The first step back from character 1 wraps to 3, the last one.
    EXPECT_EQ(backward, "1 3 2 1");
}

TEST_F(Shop, OpeningTheShopSelectsTheUnlockedFirstCharacterAndShowsItsUnlockedLook) {
    openShop();
    EXPECT_EQ(constant::currentPlayer, 1);
    EXPECT_TRUE(unlockedLook(1));
    EXPECT_FALSE(buyShown(1)) << "an owned character offers no buy button";
}

TEST_F(Shop, ABuyNeedsAtLeastThePrice) {
    struct Case {
        const char* name;
        std::optional<int> balance;  // none: no "Coins" key
        int price;
        bool bought;
        std::optional<int> after;
    };
    // The first two cases sit on either side of the limit: 100 coins pay a price of 100 and leave
    // 0, 99 do not. A missing balance counts as 0, so it pays a price of 0 and the key is then
    // written, while a refused purchase must not create the key.
    const Case cases[] = {
        {"exactly the price", 100, 100, true, 0},
        {"one coin short", 99, 100, false, 99},
        {"no coins key, positive price", std::nullopt, 100, false, std::nullopt},
        {"no coins key, free", std::nullopt, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A rig for each case keeps the unlock flag and coins of one purchase out of the next.
        // Three prices make character 2 the last one.
        ShopRig fixture({0, 0, c.price});
        if (c.balance) fixture.prefs().SetInt("Coins", *c.balance);
        fixture.openShop();
        fixture.showCharacter(2);
        // Remembers where the log stands, so that the search for "not coins" below covers just the
        // lines written by this press.
        const std::size_t lines = fixture.rig.engine().log().next();
        ASSERT_TRUE(fixture.pressBuy(2)) << "the buy button is shown on the locked look";
        EXPECT_EQ(fixture.prefs().GetInt("unlockCharcter2", 0) == 1, c.bought);
        EXPECT_EQ(fixture.prefs().HasKey("Coins"), c.after.has_value());
        if (c.after) {
            // The default of -1 tells a missing key apart from a stored balance of 0.
            EXPECT_EQ(fixture.prefs().GetInt("Coins", -1), *c.after);
        }
        EXPECT_EQ(fixture.rig.engine().log().contains("not coins", lines), !c.bought);
        EXPECT_EQ(fixture.unlockedLook(2), c.bought);
        EXPECT_EQ(fixture.buyShown(2), !c.bought) << "the buy button leaves with the locked look";
        // Opening the shop made character 1 current. A purchase moves that on to character 2 at
        // once, without another arrow press; a refused one leaves it alone.
        EXPECT_EQ(constant::currentPlayer, c.bought ? 2 : 1);
        EXPECT_EQ(fixture.coinText(), std::to_string(c.after.value_or(0))) << "the shop's coin text is refreshed";
    }
}

TEST_F(Shop, OnlyAFlagOfExactlyOneUnlocksAndALockedCharacterLeavesTheCurrentOne) {
    // The value 2 is neither unset nor 1, so it would pass a test for "not zero". Character 3 gets
    // the exact flag as the contrast.
    prefs().SetInt("unlockCharcter2", 2);
    prefs().SetInt("unlockCharcter3", 1);
    openShop();
    shop().nextArrowPressed();  // character 2, stored flag 2
    EXPECT_FALSE(unlockedLook(2));
    EXPECT_TRUE(buyShown(2));
    EXPECT_EQ(constant::currentPlayer, 1) << "showing a locked character leaves the unlocked one current";
    shop().nextArrowPressed();
    EXPECT_TRUE(unlockedLook(3));
    EXPECT_EQ(constant::currentPlayer, 3);
}

TEST_F(Shop, LeavingTheShopHidesEveryCharacter) {
    openShop();
    shop().nextArrowPressed();
    rig.object("Shop").SetActive(false);
    // Reopening straight after closing on character 2 shows that the selection is reset and that
    // character 2 does not stay visible beside character 1.
    rig.object("Shop").SetActive(true);
    EXPECT_EQ(shop().currectchar, 1) << "the shop starts over at character 1";
    EXPECT_EQ(shownCharacters(), "1");
    rig.object("Shop").SetActive(false);
    for (int i = 1; i < 4; ++i) {
        // activeSelf() reads the object's own flag. Asking whether it is visible would prove
        // nothing here, because the parent Shop is already inactive.
        EXPECT_FALSE(rig.object("Shop/Characters/Character" + std::to_string(i)).activeSelf());
        EXPECT_FALSE(rig.object("Shop/Details/Details" + std::to_string(i)).activeSelf());
    }
}

TEST_F(Shop, EveryShopButtonClicksOnce) {
    openShop();
    auto* audio = rig.engine().findModule<AudioModule>();
    // Counted after opening, so a sound made by the opening itself could not upset the sum of
    // three.
    const std::size_t before = audio->eventCount();
    shop().nextArrowPressed();
    shop().PreArrowPressed();
    // The two arrows have led back to character 1, which is unlocked already, and the buy press
    // still has to click.
    shop().BuybtnPressed();
    EXPECT_EQ(audio->eventCount(), before + 3);
}

TEST_F(Shop, TheLevelListShowsBothLevelsOpenWhateverTheStoredLevel) {
    for (int stored : {1, 2, 9}) {
        SCOPED_TRACE(stored);
        prefs().SetInt("unlocklevel", stored);
        // Switching off and on makes the list set itself up again with the new stored value. In
        // the first round the object is already off.
        rig.object("Levels").SetActive(false);
        rig.object("Levels").SetActive(true);
        for (const char* level : {"Levels/Level1", "Levels/Level2"}) {
            EXPECT_TRUE(rig.active(std::string(level) + "/Open"));
            EXPECT_FALSE(rig.active(std::string(level) + "/Shut"));
        }
        EXPECT_EQ(rig.get<LevelSelection>("Levels").temp, 2);
    }
}

// With 10 coins and a price of -50, a plain "balance at least price" check would pass, and 10 -
// (-50) would store 60 coins. The purchase must be refused with an error and leave both keys
// alone.
TEST_F(Shop, ANegativePriceIsRefusedInsteadOfPayingThePlayer) {
    ShopRig fixture({0, 0, -50});
    fixture.prefs().SetInt("Coins", 10);
    fixture.openShop();
    fixture.showCharacter(2);
    fixture.shop().BuybtnPressed();
    EXPECT_EQ(fixture.prefs().GetInt("Coins", -1), 10);
    EXPECT_EQ(fixture.prefs().GetInt("unlockCharcter2", 0), 0);
    EXPECT_FALSE(fixture.rig.errors().empty());
}

// The stored 90 coins alone fall short of the price of 100. With the 20 owed the balance is 110,
// so 10 remain in the store and the debt must be cleared, or the same 20 coins could be spent
// twice.
TEST_F(Shop, CoinsOwedFromRefusedPayoutsCountTowardsAPurchase) {
    prefs().SetInt("Coins", 90);
    // 20 coins of watched videos the store refused earlier, not yet tried again.
    OwedCoins::of(rig.engine()).owe(20);
    openShop();
    showCharacter(2);
    shop().BuybtnPressed();
    EXPECT_EQ(prefs().GetInt("unlockCharcter2", 0), 1) << "90 stored and 20 owed pay the price of 100";
    EXPECT_EQ(prefs().GetInt("Coins", -1), 10);
    EXPECT_EQ(OwedCoins::find(rig.engine())->owed(), 0) << "and are owed no longer";
}

// A store whose writes to one key fail (a disk that fills up between the coin write and the
// unlock write); a transaction keeps nothing once a write in it has failed.
class StoreFailingOneKey final : public Preferences {
public:
    explicit StoreFailingOneKey(std::string key) : failing_(std::move(key)) {}
    int GetInt(std::string_view key, int d) override { return inner_.GetInt(key, d); }
    std::string GetString(std::string_view key, std::string_view d) override { return inner_.GetString(key, d); }
    // The key is checked first, so a refused write does not reach inner_ and the old value stays
    // readable.
    bool SetInt(std::string_view key, int value) override { return allowed(key) && inner_.SetInt(key, value); }
    bool SetString(std::string_view key, std::string_view value) override { return allowed(key) && inner_.SetString(key, value); }
    bool HasKey(std::string_view key) override { return inner_.HasKey(key); }
    bool DeleteKey(std::string_view key) override { return allowed(key) && inner_.DeleteKey(key); }
    bool DeleteAll() override { return inner_.DeleteAll(); }
    // The flag is cleared first so that it speaks for this transaction alone. change() has to
    // stand on the left of &&, since its writes are what set the flag. Checking the flag as well
    // makes the transaction fail even if change() ignores a refused write and returns true.
    bool Transaction(const std::function<bool()>& change) override {
        failedInside_ = false;
        return inner_.Transaction([&] { return change() && !failedInside_; });
    }
    // The shop's error message is expected to carry this text in brackets.
    std::string saveProblem() const override { return failedInside_ ? "database or disk is full" : ""; }
    void Save() override {}
    std::vector<std::string> Keys() override { return inner_.Keys(); }
    void heal() { failing_.clear(); }

private:
    // Not a plain query: refusing a key also sets failedInside_, which Transaction() and
    // saveProblem() read afterwards.
    bool allowed(std::string_view key) {
        if (key != failing_) return true;
        failedInside_ = true;
        return false;
    }
    MemoryPreferences inner_;
    std::string failing_;
    bool failedInside_ = false;
};

TEST_F(Shop, APurchaseThatCannotBeStoredWhollyTakesNoCoins) {
    auto store = std::make_unique<StoreFailingOneKey>("unlockCharcter2");
    // Taken before the move below, because the engine owns the store from then on. The reference
    // is good for as long as the engine keeps that store.
    StoreFailingOneKey& failing = *store;
    rig.engine().setPreferences(std::move(store));
    // The new store is empty, so the flag that ShopRig wrote to the former one has to be stored
    // again before the shop opens.
    prefs().SetInt("unlockCharcter1", 1);
    prefs().SetInt("Coins", 350);
    openShop();
    showCharacter(2);
    ASSERT_TRUE(pressBuy(2));
    // The price is 100, so a coin write kept without its unlock would show here as 250.
    EXPECT_EQ(prefs().GetInt("Coins", -1), 350) << "the coins stay when the unlock cannot be stored";
    EXPECT_EQ(prefs().GetInt("unlockCharcter2", 0), 0);
    EXPECT_FALSE(unlockedLook(2));
    ASSERT_FALSE(rig.errors().empty());
    EXPECT_NE(rig.errors().back().find("character 2 was not bought, the purchase could not be stored (database or disk is full)"),
              std::string::npos)
        << rig.errors().back();

    failing.heal();
    // The same button works on the second try, so the failed purchase left the shop usable; now
    // 350 - 100 = 250 coins remain.
    ASSERT_TRUE(pressBuy(2));
    EXPECT_EQ(prefs().GetInt("Coins", -1), 250);
    EXPECT_EQ(prefs().GetInt("unlockCharcter2", 0), 1);
    EXPECT_TRUE(unlockedLook(2));
}

TEST_F(Shop, ReferencesGoneAtRunTimeAreReportedByTheOperationThatNeedsThem) {
    openShop();
    prefs().SetInt("Coins", 500);
    // Indices 0 to 2 stay, so character 2 still has its price of 100 and the next step finds none.
    shop().prices.resize(3);  // no price for character 3
    shop().nextArrowPressed();
    shop().nextArrowPressed();  // to 3
    EXPECT_EQ(shownCharacters(), "2") << "character 2 stays shown";
    shop().pricetxt.reset();
    shop().PreArrowPressed();  // to 2
    EXPECT_EQ(shownCharacters(), "2");
    // "100" was written when character 2 was first shown, before the reference was cleared.
    EXPECT_EQ(price(), "100") << "the price text is not touched";
    shop().BuybtnPressed();
    // 500 coins would easily pay the price of 100, so a lack of coins cannot be why nothing was
    // bought.
    EXPECT_EQ(prefs().GetInt("Coins", -1), 500) << "nothing bought";
    EXPECT_EQ(prefs().GetInt("unlockCharcter2", 0), 0);
    const auto errors = rig.errors();
    // One error each from the step to 3, the step back to 2 and the buy press. The size is
    // asserted first because the lines below index the list.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("'prices' has no entry for character 3"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'pricetxt' names no text"), std::string::npos) << errors[1];

    // Cleared while Levels is still inactive, so the gap is met when the list is switched on in
    // the next line.
    rig.get<LevelSelection>("Levels").unlocklevels[2].reset();
    rig.object("Levels").SetActive(true);
    EXPECT_NE(rig.errors().back().find("'unlocklevels' has no entry for level 2"), std::string::npos) << rig.errors().back();
}

TEST(ShopScene, MissingRequiredReferencesAreRefusedAtLoadNamingFileObjectAndField) {
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        const char* field;
    };
    // Returns a reference so that a case's edit changes the scene itself and not a copy.
    auto shopFields = [](json& scene) -> json& { return scene["objects"][1]["components"][0]["fields"]; };
    auto levelFields = [](json& scene) -> json& { return scene["objects"][2]["components"][0]["fields"]; };
    const Case cases[] = {
        {"no price text", [&](json& s) { shopFields(s).erase("pricetxt"); }, "charcterSelection.pricetxt"},
        {"a null price text", [&](json& s) { shopFields(s)["pricetxt"] = nullptr; }, "charcterSelection.pricetxt"},
        {"a shown character left out", [&](json& s) { shopFields(s)["players"][2] = nullptr; }, "charcterSelection.players[2]"},
        {"a details panel left out", [&](json& s) { shopFields(s)["propertiesPanel"][3] = nullptr; },
         "charcterSelection.propertiesPanel[3]"},
        {"one character only", [&](json& s) { shopFields(s)["players"] = json::array({nullptr}); }, "charcterSelection.players"},
        {"a level look left out", [&](json& s) { levelFields(s)["lockedlevels"][1] = nullptr; }, "LevelSelection.lockedlevels[1]"},
        {"too few level entries", [&](json& s) { levelFields(s)["unlocklevels"].erase(2); }, "LevelSelection.unlocklevels"},
    };
    game::constant::totallevel = 2;  // the probe's level list holds two levels
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so just one thing is wrong in it and the field named in the
        // error must be the one the case broke.
        json scene = shopScene({0, 0, 100, 250});
        c.breakIt(scene);
        const std::string error = test::loadError(scene.dump());
        EXPECT_NE(error.find("Probe.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
    // Without this check the cases above could pass on a scene that is refused for some other
    // reason.
    EXPECT_EQ(test::loadError(shopScene({0, 0, 100, 250}).dump()), "") << "the intact scene loads";
}

TEST_F(Shop, TheCoinTextShowsTheStoredBalanceAndZeroWithoutOne) {
    openShop();
    EXPECT_EQ(coinText(), "0");
    prefs().SetInt("Coins", 42);
    EXPECT_EQ(coinText(), "0") << "until it is enabled again or refreshed";
    rig.get<showcoins>("Shop/Coins").SetCoins();
    EXPECT_EQ(coinText(), "42");
    rig.get<showcoins>("Shop/Coins").txt.reset();
    rig.get<showcoins>("Shop/Coins").SetCoins();  // no text: nothing to do
}

TEST_F(Shop, TheNewestSoundManagerIsTheInstanceAndAnOlderOneIsDiscarded) {
    // The manager that came with the scene's Sound object. The pointer must not be followed after
    // rig.step() below, which removes that object.
    soundManager* first = soundManager::instance.get();
    ASSERT_NE(first, nullptr);
    GameObject& again = rig.engine().createObject("Sound2");
    auto* second = again.AddComponent<soundManager>();
    EXPECT_EQ(soundManager::instance.get(), second);
    // The new manager takes over as soon as it is added, but the older object's removal is checked
    // after a frame has run.
    rig.step();
    EXPECT_EQ(rig.engine().findByPath("Sound"), nullptr) << "the older one is gone";
    soundManager::playClick();  // no clip or source on the new one: silent, no error
    EXPECT_TRUE(rig.errors().empty());
}

}  // namespace
}  // namespace mr::menus
