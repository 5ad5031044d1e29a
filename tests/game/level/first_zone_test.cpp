// The zone a level's racer meets first, as the start form is picked from it: the same zone as a
// search of every zone component under the level finds, wherever in the tree the zones lie.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/GameComponents.h"
#include "game/level/LevelController.h"
#include "game/level/StartFormPicker.h"
#include "game/track/TriggerPlayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace mr::game {
namespace {

// Every zone component under `level`, measured as the picker measures them.
const TriggerPlayer* firstZoneOfAll(const LevelController& level) {
    // The racer's starting z is the line that zones are measured against; in this fixture it is 5.
    const float from = level.Startposition->transform().position().z;
    std::vector<TriggerPlayer*> zones;
    // The true takes in zones under inactive objects too, which the case with the inactive group
    // depends on.
    level.gameObject().GetComponentsInChildren(zones, true);
    const TriggerPlayer* first = nullptr;
    float firstStart = 0.0f;
    for (const TriggerPlayer* zone : zones) {
        const BoxCollider* box = zone->GetComponent<BoxCollider>();
        // Without a box a zone has no extent along the track to measure, so it is passed over.
        if (!box) continue;
        const float scale = zone->transform().lossyScale().z;
        // The near edge in z: half the scaled length back from the box's middle. The centre offset
        // is added unscaled. A zone placed at 60 with a 10 m box and scale 1 starts at 55.
        const float start = zone->transform().position().z + box->center.z - 0.5f * box->size.z * scale;
        // Drops a zone only if its far edge is at or behind the start. The one at -20 ends at -15
        // and goes; the one at 2 spans -3 to 7 and stays.
        if (start + box->size.z * scale <= from) continue;
        // Strictly less, so of two zones with the same start the one found earlier wins.
        if (!first || start < firstStart) {
            first = zone;
            firstStart = start;
        }
    }
    return first;
}

struct FirstZone : ::testing::Test {
    FirstZone() : engine(EngineOptions{false}) {
        registerGameComponents(engine);
        GameObject& root = engine.createObject("Level");
        level = root.AddComponent<LevelController>();
        GameObject& start = engine.createObject("Start", &root);
        start.transform().setPosition({0.0f, 0.0f, 5.0f});
        level->Startposition.reset(&start);
    }
    // Adds a zone reaching 5 m either side of `z`, directly under the level when `parent` is null.
    GameObject& zoneAt(float z, GameObject* parent, AvailableState state) {
        GameObject& o = engine.createObject("Zone", parent ? parent : &level->gameObject());
        o.transform().setPosition({0.0f, 0.0f, z});
        o.AddComponent<BoxCollider>()->size = glm::vec3(4.0f, 2.0f, 10.0f);
        o.AddComponent<TriggerPlayer>()->state = state;
        return o;
    }
    Engine engine;
    LevelController* level = nullptr;
};

TEST_F(FirstZone, IsTheNearestZoneAheadWhereverItLies) {
    struct Case {
        const char* what;
        std::function<void(FirstZone&)> add;
        AvailableState first;
    };
    // Each case adds to what the cases before built.
    const Case cases[] = {
        {"one zone ahead", [](FirstZone& t) { t.zoneAt(60.0f, nullptr, AvailableState::CAR); }, AvailableState::CAR},
        {"one behind the start", [](FirstZone& t) { t.zoneAt(-20.0f, nullptr, AvailableState::BOAT); }, AvailableState::CAR},
        {"one nearer, two levels down under an inactive object",
         [](FirstZone& t) {
             GameObject& group = t.engine.createObject("Group", &t.level->gameObject());
             GameObject& inner = t.engine.createObject("Inner", &group);
             group.SetActive(false);
             t.zoneAt(40.0f, &inner, AvailableState::CYCLE);
         },
         AvailableState::CYCLE},
        {"one that reaches back over the start", [](FirstZone& t) { t.zoneAt(2.0f, nullptr, AvailableState::SNOW_MOBILE); },
         AvailableState::SNOW_MOBILE},
        {"a second zone on that object",
         [](FirstZone& t) {
             for (GameObject* child : t.level->gameObject().children()) {
                 // The exact comparison holds because 2.0f is the very value the case before
                 // placed. Both zones now share one box and so tie at -3; the earlier one must
                 // win.
                 if (child->transform().position().z == 2.0f) child->AddComponent<TriggerPlayer>()->state = AvailableState::TANK;
             }
         },
         AvailableState::SNOW_MOBILE},
        {"one nearer that is being destroyed",
         [](FirstZone& t) {
             // It spans -4.5 to 5.5, so it would come first if it still counted. No frame runs
             // between Destroy and the search.
             GameObject& o = t.zoneAt(0.5f, nullptr, AvailableState::HELICOPTER);
             t.engine.Destroy(*o.GetComponent<TriggerPlayer>());
         },
         AvailableState::SNOW_MOBILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.add(*this);
        const TriggerPlayer* first = StartFormPicker::firstZone(*level);
        ASSERT_NE(first, nullptr);
        // Agreement alone could hide a mistake common to both searches, so the expected form is
        // checked as well.
        EXPECT_EQ(first, firstZoneOfAll(*level));
        EXPECT_EQ(first->state, c.first);
    }
}

}  // namespace
}  // namespace mr::game
