// The gaps in the game's own levels, as docs/levels.md lists them: a racer that comes to a gap
// through the zone before it crosses it or falls in, by its form (the zone's own form at its top
// speed, any other slowed there toward its lowest). Every gap is announced on the sign of the
// zone before it.
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/ui/Text.h"
#include "game/constant.h"
#include "game/hud/FormButtons.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/PlayerController.h"
#include "game/track/ZoneSign.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace mr::game {
namespace {

enum class Ending { Crossed, Fell, Held };

// Puts the racer in form `kind` 40 m before the gap from `gapZ` to `gapEnd` and races it on: it
// lands beyond the gap, falls into it, or is held before it for a minute.
Ending raceToTheGap(int level, float gapZ, float gapEnd, AvailableState kind) {
    test::RealScene scene;
    EXPECT_TRUE(scene.startRaceAt(level));
    Engine& e = *scene.engine;
    HeadlessRunner run(e);
    GamePlay& gameplay = *GameManager::get()->gameplay;
    PlayerController& racer = *GameManager::get()->playerController;
    gameplay.Change_Players(formNumberOf(racer, static_cast<int>(kind)));
    const glm::vec3 at = racer.transform().position();
    racer.transform().setPosition({at.x, at.y, gapZ - 40.0f});
    run.advance(0.5);
    const GameObject& hint = *e.findByPath("Canvas/InnerPanel/WrongForm");
    if (hint.activeSelf()) {
        const std::string& line = hint.GetComponent<Text>()->text;
        EXPECT_TRUE(line.ends_with(". Gap ahead!")) << line;
    }
    const bool ended = run.until([&] { return gameplay.once || racer.transform().position().z > gapEnd + 2.0f; }, 60.0);
    if (!ended) return Ending::Held;
    return gameplay.once && gameplay.levelFailedPanel->activeInHierarchy() ? Ending::Fell : Ending::Crossed;
}

TEST(Gaps, OnlyTheFormsTheLevelsPageListsCrossEachGapAndItsZonesSignWarnsOfIt) {
    struct Gap {
        int level;
        float from;  // where the track breaks off
        float length;
        std::set<AvailableState> crossing;  // land beyond it
        std::set<AvailableState> held;      // stopped by the zone before they reach it
    };
    const Gap gaps[] = {
        {test::kStreetLevel, 600.0f, 6.0f, {AvailableState::FIRE_TRUCK}, {AvailableState::MAN}},
        {test::kRailsLevel, 330.0f, 6.0f, {AvailableState::TRAIN}, {AvailableState::MAN}},
    };
    for (const Gap& gap : gaps) {
        SCOPED_TRACE("level " + std::to_string(gap.level) + ", gap at z " + std::to_string(gap.from));
        {
            test::RealScene scene;
            scene.engine->prefs().SetInt(constant::unlockLevel, gap.level);
            ASSERT_TRUE(scene.open());
            bool warned = false;
            for (const ZoneSign* sign : scene.engine->FindObjectsOfType<ZoneSign>()) {
                if (std::abs(sign->zoneEnd() - gap.from) < 0.5f) warned = std::abs(sign->gapAfter - gap.length) < 0.01f;
            }
            EXPECT_TRUE(warned) << "the sign of the zone before the gap warns of it";
        }
        for (int kind = 0; kind < kAvailableStateCount; ++kind) {
            const AvailableState form = static_cast<AvailableState>(kind);
            SCOPED_TRACE(displayName(form));
            const Ending expected = gap.crossing.contains(form) ? Ending::Crossed : gap.held.contains(form) ? Ending::Held : Ending::Fell;
            EXPECT_EQ(raceToTheGap(gap.level, gap.from, gap.from + gap.length, form), expected);
        }
    }
}

}  // namespace
}  // namespace mr::game
