// The campaign's levels as scene data: every zone announced by a sign early enough, the forms
// the zones ask for, and the run-out where a winner comes to rest.
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Preferences.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"
#include "game/track/TriggerPlayer.h"
#include "game/track/ZoneSign.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace mr::game {
namespace {

// A sign this far ahead of its zone gives about two seconds at the fastest form's top speed.
constexpr float kMinSignDistance = 40.0f;

// The stretch of track a zone covers along z, in world units.
struct ZoneSpan {
    float from, to;
    const TriggerPlayer* zone;
};

// Turns the zone's box into a stretch of z. A zone at z 100 whose box is centred, 1 long and
// scaled by 20 covers 90 to 110. The zone must carry a BoxCollider and lie along the track
// unturned.
ZoneSpan spanOf(const TriggerPlayer& zone) {
    const BoxCollider* box = zone.GetComponent<BoxCollider>();
    const float centre = zone.transform().position().z + box->center.z;
    const float half = 0.5f * box->size.z * zone.transform().lossyScale().z;
    return {centre - half, centre + half, &zone};
}

TEST(LevelData, EveryZoneHasASignAheadOfItNamingItsFormInTime) {
    test::RealScene scene;
    ASSERT_TRUE(scene.open());
    const GamePlay& gameplay = *GameManager::get()->gameplay;
    std::set<AvailableState> demanded;
    // Levels are numbered from 1 and the number is used directly as the index; at() throws if the
    // list is too short.
    for (int level = 1; level <= constant::totallevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const GameObject& root = *gameplay.levels.at(static_cast<std::size_t>(level));
        const float start = root.GetComponentInChildren<LevelController>(true)->Startposition->transform().position().z;
        std::vector<TriggerPlayer*> zones;
        std::vector<ZoneSign*> signs;
        root.GetComponentsInChildren(zones, true);
        root.GetComponentsInChildren(signs, true);
        ASSERT_GE(zones.size(), 8u);
        // Equal counts, together with the search below that finds a sign for each zone, leave no
        // room for a spare sign in a level whose zones start at different places.
        EXPECT_EQ(signs.size(), zones.size()) << "one sign per zone";
        for (const TriggerPlayer* zone : zones) {
            const ZoneSpan span = spanOf(*zone);
            SCOPED_TRACE(zone->gameObject().name());
            demanded.insert(zone->state);
            // A sign is matched to its zone by where the zone starts, to within half a metre, so
            // neither names nor the order in the scene matter.
            const auto sign = std::find_if(signs.begin(), signs.end(), [&](const ZoneSign* s) {
                return std::abs(s->zoneStart() - span.from) < 0.5f;
            });
            ASSERT_NE(sign, signs.end()) << "no sign announces a zone starting at " << span.from;
            const ZoneSign& s = **sign;
            EXPECT_EQ(s.form, zone->state);
            EXPECT_NEAR(s.zoneEnd(), span.to, 0.5f);
            EXPECT_EQ(s.stops, zone->isStop);
            const float seenFrom = s.transform().position().z;
            // The least distance is waived for a sign at most 5 m past the start, where there is
            // no room to stand further back. With a start at 0 and a zone at 30, a sign at 3
            // passes though it is only 27 m ahead.
            EXPECT_TRUE(s.distance >= kMinSignDistance || seenFrom <= start + 5.0f)
                << "the sign stands " << s.distance << " m ahead, and not where the race starts";
            EXPECT_LT(seenFrom, span.from);
        }
    }
    // The set drops duplicates, so its size reaches the number of kinds only if each is asked for
    // at least once.
    EXPECT_EQ(demanded.size(), static_cast<std::size_t>(kAvailableStateCount)) << "the campaign asks for every kind";
}

TEST(LevelData, AWinnerComesToRestOnTheRunOutAfterTheFinish) {
    for (int level = 1; level <= constant::totallevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        test::RealScene scene;
        // The level is stored before the scene opens, so that it is already in place when the
        // scene reads its progress.
        scene.engine->prefs().SetInt(constant::unlockLevel, level);
        ASSERT_TRUE(scene.open());
        Engine& e = *scene.engine;
        AutoplayBot bot(e);
        GameManager* registry = GameManager::get();
        // The bot acts before each frame. The cap is two minutes of frames at 60 a second, so a
        // race that never ends fails below instead of hanging.
        for (int frame = 0; frame < 60 * 120 && !registry->gameplay->once; ++frame) {
            bot.act();
            e.runFrame();
        }
        // A lost race sets `once` too, so the panel is what tells a win.
        ASSERT_TRUE(registry->gameplay->levelCompletePanel->activeInHierarchy());
        const GameObject& runOut = *e.findByPath("Levels/Level" + std::to_string(level) + "/RunOut");
        // The position is the middle of the block and the scale its full size, so half the scale
        // leads to each face.
        const float top = runOut.transform().position().y + 0.5f * runOut.transform().lossyScale().y;
        const float from = runOut.transform().position().z - 0.5f * runOut.transform().lossyScale().z;
        const float to = runOut.transform().position().z + 0.5f * runOut.transform().lossyScale().z;
        const Transform& racer = registry->playerController->transform();
        float lowest = 1e9f, highest = -1e9f, last = 0.0f;
        // The bot no longer acts here, so the racer is left to come to rest by itself.
        for (int frame = 0; frame < 60 * 10; ++frame) {  // ten seconds on the panel
            e.runFrame();
            // The extremes are kept over all the frames, so a short dip or bounce fails too, while
            // for z only the final place counts.
            lowest = std::min(lowest, racer.position().y);
            highest = std::max(highest, racer.position().y);
            last = racer.position().z;
        }
        EXPECT_GT(lowest, top - 0.1f) << "the racer fell off the end";
        EXPECT_LT(highest, top + 2.0f);
        // The racer may also stop up to 40 m before the run-out begins, but not beyond its far
        // end.
        EXPECT_GT(last, from - 40.0f);
        EXPECT_LT(last, to);
    }
}

}  // namespace
}  // namespace mr::game
