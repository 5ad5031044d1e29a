// The blockers of the game's own stopping zones give way to the form each zone wants, and only to
// it: a wrong form is stopped before a whole wall, the right one sees it sink as it comes close.
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "game/constant.h"
#include "game/hud/FormButtons.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/PlayerController.h"
#include "game/track/OpeningBlocker.h"
#include "game/track/TriggerPlayer.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

#include <string>

namespace mr::game {
namespace {

TEST(OpeningBlockers, EachStoppingZonesBlockerStandsForAWrongFormAndSinksForTheRightOne) {
    struct Case {
        int level;
        const char* zone;  // path of the stopping zone
        float zoneStart;
        AvailableState wrong;
        std::size_t pieces;  // the blocker and the dressing across the lane
    };
    const Case cases[] = {
        {test::kStreetLevel, "Levels/Level7/Wall", 420.0f, AvailableState::ROCKET_CAR, 23},
        {test::kRailsLevel, "Levels/Level12/Rubble", 420.0f, AvailableState::BOAT, 13},
        {test::kRailsLevel, "Levels/Level12/Tunnel", 590.0f, AvailableState::CAR, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        test::RealScene scene;
        ASSERT_TRUE(scene.startRaceAt(c.level));
        Engine& e = *scene.engine;
        HeadlessRunner run(e);
        GamePlay& gameplay = *GameManager::get()->gameplay;
        GameObject& zone = *e.findByPath(c.zone);
        const OpeningBlocker& blocker = *zone.GetComponent<OpeningBlocker>();
        GameObject& wall = *e.findByPath(std::string(c.zone) + "/Wall");
        const float standing = wall.transform().position().y;
        EXPECT_EQ(blocker.pieceCount(), c.pieces);

        PlayerController& racer = *GameManager::get()->playerController;
        gameplay.Change_Players(formNumberOf(racer, static_cast<int>(c.wrong)));
        const glm::vec3 start = racer.transform().position();
        racer.transform().setPosition({start.x, start.y + zone.transform().position().y - 1.0f, c.zoneStart - 2.0f});
        run.advance(4.0);  // the tweens begun before (its start, the zone behind) carry it a few metres in first
        const float held = racer.transform().position().z;
        run.advance(1.0);
        EXPECT_NEAR(racer.transform().position().z, held, 0.01f) << "the wrong form is held in the zone";
        EXPECT_LT(held, c.zoneStart + 10.0f);
        EXPECT_FALSE(blocker.opened());
        EXPECT_FLOAT_EQ(wall.transform().position().y, standing);

        gameplay.Change_Players(formNumberOf(racer, static_cast<int>(zone.GetComponent<TriggerPlayer>()->state)));
        EXPECT_TRUE(run.until([&] { return racer.transform().position().z > c.zoneStart + 40.0f; }, 10.0))
            << "the right form drives on through";
        EXPECT_TRUE(blocker.opened());
        EXPECT_FLOAT_EQ(wall.transform().position().y, standing - blocker.sinkDepth);
    }
}

}  // namespace
}  // namespace mr::game
