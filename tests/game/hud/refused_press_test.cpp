// A form press a decision zone refuses is told, not swallowed: a key in the last metre of the
// zone and a tap on a greyed-out button both leave the form as it is and show, for a moment,
// which forms the zone allows.
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/constant.h"
#include "game/hud/FormButtons.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/PlayerController.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

#include <string>

namespace mr::game {
namespace {

TEST(RefusedPress, AKeyOrTapADecisionZoneRefusesShowsWhichFormsItAllows) {
    struct Case {
        const char* what;
        int level;
        int form;     // the form number the racer is in, one the zone allows
        float z;      // where the racer is put
        int pressed;  // the form number pressed, one the zone refuses
        bool byKey;   // its key, or a tap on its button
        const char* line;
    };
    const Case cases[] = {
        {"the rails level, the dump truck's key in the canyon's last metre", test::kRailsLevel, 7, 538.6f, 13, true, "Only Helicopter or Air wing here"},
        {"the street level, a tap on the tank's greyed-out button in the gorge", test::kStreetLevel, 4, 360.0f, 5, false, "Only Air wing or Helicopter here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::RealScene scene;
        ASSERT_TRUE(scene.startRaceAt(c.level));
        Engine& e = *scene.engine;
        HeadlessRunner run(e);
        GamePlay& gameplay = *GameManager::get()->gameplay;
        PlayerController& racer = *GameManager::get()->playerController;
        gameplay.Change_Players(c.form);
        const glm::vec3 at = racer.transform().position();
        racer.transform().setPosition({at.x, at.y, c.z});
        GameObject& hint = *e.findByPath("Canvas/InnerPanel/RefusedHint");
        run.step(1);
        ASSERT_TRUE(constant::isStopTochangeRequired) << "the racer is in the decision zone";
        EXPECT_FALSE(hint.activeSelf());

        if (c.byKey) {
            e.findModule<Input>()->pressKey(std::string(FormButtons::keyName(c.pressed)));
            run.step(1);
            e.findModule<Input>()->releaseKey(std::string(FormButtons::keyName(c.pressed)));
        } else {
            EXPECT_TRUE(e.findByPath("Canvas/InnerPanel/Form" + std::to_string(c.pressed))->GetComponent<Button>()->click());
        }
        run.step(1);
        EXPECT_EQ(racer.GetCurrent_Player(), racer.totalPlayer[static_cast<std::size_t>(c.form)].get()) << "the press was refused";
        EXPECT_TRUE(hint.activeSelf());
        EXPECT_EQ(hint.GetComponent<Text>()->text, c.line);
        run.advance(1.6);
        EXPECT_FALSE(hint.activeSelf()) << "the cue goes after a moment";
    }
}

}  // namespace
}  // namespace mr::game
