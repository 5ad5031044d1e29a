// The campaign as the gameplay scene holds it: a learning curve of forms from level to level, a
// start in the form each level's first zone asks for, levels no heavier per zone than the
// hand-made street level, and campaign rows that are refused with a line naming what is wrong.
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/ui/Text.h"
#include "game/campaign/CampaignLevels.h"
#include "game/constant.h"
#include "game/forms/PlayerStates.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/level/StartFormPicker.h"
#include "game/player/PlayerController.h"
#include "game/track/TriggerPlayer.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace mr::game {
namespace {

using nlohmann::json;

// A kind asked for by several zones appears once, so the size of the result is the number of
// different forms, not of zones.
std::set<AvailableState> kindsAskedBy(const GameObject& level) {
    std::vector<TriggerPlayer*> zones;
    level.GetComponentsInChildren(zones, true);
    std::set<AvailableState> kinds;
    for (const TriggerPlayer* zone : zones) kinds.insert(zone->state);
    return kinds;
}

// Counts the object itself and everything below it: a root with two childless children gives 3.
std::size_t objectsIn(const GameObject& o) {
    std::size_t n = 1;
    for (const GameObject* child : o.children()) n += objectsIn(*child);
    return n;
}

TEST(Campaign, EachLevelBringsOneOrTwoNewFormsUntilAllNineteenHaveComeUp) {
    test::RealScene scene;
    ASSERT_TRUE(scene.open());
    const GamePlay& gameplay = *GameManager::get()->gameplay;
    ASSERT_GE(constant::totallevel, 12);
    ASSERT_EQ(gameplay.levels.size(), static_cast<std::size_t>(constant::totallevel) + 1);
    // Carried over from level to level, so the levels must be visited in campaign order for "new"
    // to mean anything.
    std::set<AvailableState> met;
    for (int level = 1; level <= constant::totallevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const GameObject* root = gameplay.levels.at(static_cast<std::size_t>(level)).get();
        ASSERT_NE(root, nullptr);
        const auto kinds = kindsAskedBy(*root);
        std::size_t fresh = 0;
        // The insert reports true only for a kind not met before. If CAR and MAN are known and a
        // level asks for CAR and BOAT, fresh becomes 1.
        for (AvailableState kind : kinds) fresh += met.insert(kind).second ? 1 : 0;
        // On the first level everything is new, so the limit is on the kinds themselves, two or
        // three, instead of the one or two allowed later.
        if (level == 1) {
            EXPECT_GE(kinds.size(), 2u);
            EXPECT_LE(kinds.size(), 3u);
        } else {
            EXPECT_GE(fresh, 1u) << "a later level brings in a form";
            EXPECT_LE(fresh, 2u) << "but no more than two";
        }
    }
    EXPECT_EQ(met.size(), static_cast<std::size_t>(kAvailableStateCount)) << "every form has come up by the last level";
}

TEST(Campaign, EveryLevelStartsInAFormItsFirstZoneAsksForAndTheStartPanelNamesIt) {
    for (int level = 1; level <= constant::totallevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Each level gets its own engine, and the level number is stored before the scene opens so
        // that the scene comes up on that level.
        test::RealScene scene;
        scene.engine->prefs().SetInt(constant::unlockLevel, level);
        ASSERT_TRUE(scene.open());
        HeadlessRunner run(*scene.engine);
        // The race is not started: the form and the panel line are read as the player sees them
        // before pressing start, once the scene has settled.
        run.step(10);
        GameManager* registry = GameManager::get();
        ASSERT_NE(registry->currentlevel.get(), nullptr);
        const TriggerPlayer* first = StartFormPicker::firstZone(*registry->currentlevel);
        ASSERT_NE(first, nullptr);
        const PlayerStates* form = registry->playerController->GetCurrent_Player();
        ASSERT_NE(form, nullptr);
        // Compares kinds, not form numbers, so the check holds whatever position the form has in
        // the character's list.
        EXPECT_EQ(form->Current_Player, first->state);
        const GameObject* line = scene.engine->findByPath("Canvas/StartPanel/FirstSign");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetComponent<Text>()->text, "First sign: " + std::string(displayName(first->state)));
    }
}

TEST(Campaign, AGeneratedLevelHoldsNoMoreObjectsAZoneThanTheStreetLevel) {
    test::RealScene scene;
    ASSERT_TRUE(scene.open());
    const GamePlay& gameplay = *GameManager::get()->gameplay;
    // Objects per zone, the level's root included, so long and short levels compare fairly. The
    // casts keep the fraction: 45 objects over 10 zones is 4.5, not 4. A level without zones comes
    // out as infinity and fails against any finite street figure.
    auto perZone = [&](int level) {
        const GameObject& root = *gameplay.levels.at(static_cast<std::size_t>(level));
        std::vector<TriggerPlayer*> zones;
        root.GetComponentsInChildren(zones, true);
        return static_cast<double>(objectsIn(root)) / static_cast<double>(zones.size());
    };
    const double street = perZone(test::kStreetLevel);
    for (int level = 1; level <= constant::totallevel; ++level) {
        // Only generated levels are measured; the street level is the yardstick and the rails
        // level is hand-made too.
        if (level == test::kStreetLevel || level == test::kRailsLevel) continue;
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_LE(perZone(level), street);
    }
}

TEST(CampaignData, ARowThatCannotBeBuiltIsRefusedNamingTheLevelTheZoneAndTheFault) {
    // A valid zone that accompanies the zone under test, so a refusal can only come from the
    // latter.
    const json road = {{"look", "road"}, {"form", "CAR"}, {"length", 70}};
    // Puts the zone under test second, which is why the messages expected for it say "zone 2".
    auto levelWith = [&](json zone) { return json{{"levels", {{{"name", "L"}, {"zones", {road, zone}}}}}}; };
    // The first zone also gives the look of the ground leading up to it.
    auto levelStartingWith = [&](json zone) { return json{{"levels", {{{"name", "L"}, {"zones", {zone, road}}}}}}; };
    struct Case {
        const char* name;
        json data;
        // The level name asked for. It matches the data except in the case that looks for a
        // missing level.
        std::string level;
        // A part of the message that must appear, so the rest of the wording can change freely.
        const char* expected;
    };
    const Case cases[] = {
        {"not a campaign", json::array(), "L", "expected {\"levels\""},
        {"no such level", levelWith(road), "M", "no level named 'M'"},
        {"a misspelt key", levelWith({{"look", "road"}, {"form", "CAR"}, {"lenght", 70}}), "L", "zone 2: unknown key 'lenght'"},
        {"an unknown look", levelWith({{"look", "lava"}, {"form", "CAR"}, {"length", 70}}), "L", "zone 2: 'look'"},
        {"an unknown form", levelWith({{"look", "road"}, {"form", "SUBMARINE"}, {"length", 70}}), "L", "zone 2: 'form'"},
        {"a zone too short to sign", levelWith({{"look", "road"}, {"form", "CAR"}, {"length", 5}}), "L", "zone 2: 'length'"},
        {"a length that is no number", levelWith({{"look", "road"}, {"form", "CAR"}, {"length", "far"}}), "L", "zone 2: 'length'"},
        {"choices without the zone's form", levelWith({{"look", "sky"}, {"form", "AIR_WING"}, {"length", 70}, {"choices", {"HELICOPTER"}}}),
         "L", "zone 2: 'choices' must hold the zone's own form"},
        {"no zones", json{{"levels", {{{"name", "L"}, {"zones", json::array()}}}}}, "L", "level 'L': 'zones'"},
        {"a first zone that is no object", levelStartingWith("road"), "L", "level 'L', zone 1: expected an object"},
        {"a first zone whose look is no text", levelStartingWith({{"look", 3}, {"form", "CAR"}, {"length", 70}}), "L",
         "level 'L', zone 1: 'look' must name a known look"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(campaign::expandLevel(c.data, c.level, error).has_value());
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // The counterpart to the refusals: the same builder with two valid zones must expand, which
    // shows that the cases above fail through their faults and not through the shared frame.
    std::string error;
    EXPECT_TRUE(campaign::expandLevel(levelWith(road), "L", error).has_value()) << error;
}

TEST(CampaignData, ABrokenCampaignFileLeavesTheSceneUnloadedWithALineNamingIt) {
    const auto dir = std::filesystem::temp_directory_path() / ("campaign-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an earlier run under the same name left behind; a leftover campaign file would
    // spoil the first check, which needs it to be absent.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "levels");
    std::filesystem::create_directories(dir / "prefabs");
    std::string error;
    // First fault: the folders exist but hold no campaign file, and the message must give its
    // path.
    EXPECT_FALSE(campaign::makeLevel("campaign/Level1", {dir / "prefabs", dir}, error).has_value());
    EXPECT_NE(error.find("levels/campaign.json"), std::string::npos) << error;
    {
        // Second fault: the JSON breaks off inside the array. The temporary stream is destroyed at
        // the end of the statement, so the text is on disk before the next call reads it.
        std::ofstream(dir / "levels" / "campaign.json") << "{\"levels\": [";
    }
    // The first message already contains "campaign.json", so without clearing it could pass for
    // the second.
    error.clear();
    EXPECT_FALSE(campaign::makeLevel("campaign/Level1", {dir / "prefabs", dir}, error).has_value());
    EXPECT_NE(error.find("campaign.json"), std::string::npos) << error;
    // The checks above are EXPECTs, which carry on after a failure, so the folder is removed even
    // when one of them fails.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mr::game
