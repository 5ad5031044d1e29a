// Racing the game's own levels as the HUD tells: a player who switches the moment the next-sign
// line says "0 m" (or a metre early) never stands still in a zone that takes its form, and the level-complete
// panel's summary counts the zones that really held the racer back, each once.
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/ui/Text.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/constant.h"
#include "game/hud/FormButtons.h"
#include "game/hud/WrongFormCue.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/PlayerController.h"
#include "game/track/TriggerPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mr::game {
namespace {

constexpr int kFrameLimit = 60 * 150;

PlayerController* racer() {
    GameManager* registry = GameManager::get();
    return registry ? registry->playerController.get() : nullptr;
}

// The kind the next-sign line asks for once it reads "<form> in <metres> m", or nothing.
std::optional<AvailableState> askedAt(const std::string& line, int metres) {
    const std::string head = "Next: ";
    const std::size_t at = line.find(" in " + std::to_string(metres) + " m");
    if (line.rfind(head, 0) != 0 || at == std::string::npos) return std::nullopt;
    const std::string name = line.substr(head.size(), at - head.size());
    for (int kind = 0; kind < kAvailableStateCount; ++kind) {
        if (displayName(static_cast<AvailableState>(kind)) == name) return static_cast<AvailableState>(kind);
    }
    return std::nullopt;
}

struct ZoneBox {
    float from, to;
    AvailableState form;
};

std::vector<ZoneBox> zonesOf(Engine& e) {
    std::vector<ZoneBox> zones;
    for (const TriggerPlayer* zone : e.FindObjectsOfType<TriggerPlayer>()) {
        const BoxCollider* box = zone->GetComponent<BoxCollider>();
        if (!box) continue;
        const float z = zone->transform().position().z;
        zones.push_back({z - box->size.z / 2.0f, z + box->size.z / 2.0f, zone->state});
    }
    return zones;
}

TEST(FollowingTheHud, ASwitchAtZeroOrOneMetreNeverLeavesTheRacerStandingInAZoneThatTakesItsForm) {
    for (const auto& [level, metres] : {std::pair{test::kStreetLevel, 0}, {test::kRailsLevel, 0}, {test::kStreetLevel, 1}, {test::kRailsLevel, 1},
                                         // generated levels: the first with decision zones, and the last
                                         {3, 0}, {11, 0}}) {
        SCOPED_TRACE("level " + std::to_string(level) + ", switching at " + std::to_string(metres) + " m");
        test::RealScene scene;
        ASSERT_TRUE(scene.startRaceAt(level));
        Engine& e = *scene.engine;
        GamePlay& gameplay = *GameManager::get()->gameplay;
        const Text& line = *e.findByPath("Canvas/InnerPanel/NextSign")->GetComponent<Text>();
        const std::vector<ZoneBox> zones = zonesOf(e);
        const float radius = AutoplayBot::kRadius;

        int pending = -1;  // the kind asked for, pressed again until it is taken
        float lastZ = racer()->transform().position().z;
        double stillSince = -1.0, longestStill = 0.0;
        float stillAt = 0.0f;
        for (int frame = 0; frame < kFrameLimit && !gameplay.once; ++frame) {
            if (const auto asked = askedAt(line.text, metres)) pending = static_cast<int>(*asked);
            PlayerController& pc = *racer();
            if (pending >= 0) {
                if (static_cast<int>(pc.GetCurrent_Player()->Current_Player) == pending) {
                    pending = -1;
                } else {
                    gameplay.Change_Players(formNumberOf(pc, pending));
                }
            }
            e.runFrame();
            const float z = pc.transform().position().z;
            const AvailableState form = pc.GetCurrent_Player()->Current_Player;
            bool takenHere = false;
            for (const ZoneBox& zone : zones) {
                if (zone.form == form && z + radius > zone.from && z - radius < zone.to) takenHere = true;
            }
            if (takenHere && (z - lastZ) / e.time().deltaTime() < 1.0f) {
                if (stillSince < 0.0) {
                    stillSince = e.time().time();
                    stillAt = z;
                }
                longestStill = std::max(longestStill, e.time().time() - stillSince);
            } else {
                stillSince = -1.0;
            }
            lastZ = z;
        }
        ASSERT_TRUE(gameplay.once) << "the level did not end";
        EXPECT_TRUE(gameplay.levelCompletePanel->activeInHierarchy()) << "following the HUD wins";
        EXPECT_LE(longestStill, 0.2) << "stood still at z " << stillAt;
        // A decision zone lets go before the zone after it reads "0 m": every press is taken.
        if (metres == 0) {
            EXPECT_EQ(gameplay.refusedPresses(), 0);
        }
    }
}

// The summary line once the level-complete panel shows it.
std::string summaryAfter(Engine& e, GamePlay& gameplay) {
    GameObject& praise = *e.findByPath("Canvas/LevelCompletePanel/Praise");
    HeadlessRunner(e).until([&] { return praise.activeInHierarchy(); }, 5.0);
    return praise.GetComponent<Text>()->text + (gameplay.levelCompletePanel->activeInHierarchy() ? "" : " (lost)");
}

TEST(LevelSummary, CountsEachZoneThatHeldTheRacerBackOnce) {
    struct Case {
        const char* what;
        int level;
        std::vector<std::pair<float, float>> idle;  // stretches of the track where nothing is pressed
        std::string summary;
    };
    const Case cases[] = {
        {"the street level in the right forms", test::kStreetLevel, {}, "Every form on time"},
        {"the rails level in the right forms", test::kRailsLevel, {}, "Every form on time"},
        {"the street level, a car on the bike lane, a boat on the snow and a dirt bike on the meadow", test::kStreetLevel,
         {{75.0f, 148.0f}, {245.0f, 338.0f}, {685.0f, 800.0f}}, "3 zones met in a wrong form"},
        {"the street level, a car on the whole bike lane, switched back and forth", test::kStreetLevel, {{75.0f, 148.0f}}, "1 zone met in a wrong form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::RealScene scene;
        scene.engine->prefs().SetInt(constant::unlockLevel, c.level);
        ASSERT_TRUE(scene.open());
        Engine& e = *scene.engine;
        AutoplayBot bot(e);
        GamePlay& gameplay = *GameManager::get()->gameplay;
        const bool toggles = std::string(c.what).find("back and forth") != std::string::npos;
        for (int frame = 0; frame < kFrameLimit && !gameplay.once; ++frame) {
            const PlayerController* pc = racer();
            const float z = pc ? pc->transform().position().z : 0.0f;
            bool idle = false;
            for (const auto& [from, to] : c.idle) idle = idle || (z > from && z < to);
            if (!idle || !constant::isGame_Start) {
                bot.act();
            } else if (toggles && frame % 20 == 0) {
                // Two wrong forms in turn: the same zone still counts once.
                gameplay.Change_Players(pc->GetCurrent_Player()->Current_Player == AvailableState::CAR ? 0 : 1);
            }
            e.runFrame();
        }
        ASSERT_TRUE(gameplay.once) << "the level did not end";
        EXPECT_EQ(summaryAfter(e, gameplay), c.summary);
    }
}

}  // namespace
}  // namespace mr::game
