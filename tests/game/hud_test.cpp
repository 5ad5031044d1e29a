// The race's HUD on the game's own level 1: what the form buttons, the wrong-form hint and the
// progress bar show as the racer meets a decision zone in a wrong form and then in the right one.
#include "engine/run/HeadlessRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/FormButtons.h"
#include "game/hud/RaceProgress.h"
#include "game/hud/WrongFormCue.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/PlayerController.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

namespace mr::game {
namespace {

using Look = FormButtons::Look;

TEST(RaceHud, ADecisionZoneGreysTheFormsItRefusesAndTheCueNamesTheWantedOne) {
    test::RealScene scene;
    ASSERT_TRUE(scene.open());
    Engine& e = *scene.engine;
    HeadlessRunner run(e);
    run.step(10);
    GamePlay& gameplay = *GameManager::get()->gameplay;
    gameplay.startbtnPressed();
    run.step(2);
    const auto& buttons = *e.findByPath("Canvas/InnerPanel")->GetComponent<FormButtons>();
    const auto& cue = *e.findByPath("Canvas/InnerPanel")->GetComponent<WrongFormCue>();
    const GameObject& hint = *e.findByPath("Canvas/InnerPanel/WrongForm");
    EXPECT_EQ(buttons.lookOf(1), Look::Active) << "the car starts";
    EXPECT_EQ(buttons.lookOf(4), Look::Idle);
    EXPECT_FALSE(hint.activeSelf());

    // Into the gorge (air wing or helicopter only) as a car.
    PlayerController& racer = *GameManager::get()->playerController;
    racer.transform().setPosition({0.0f, 0.5f, 350.0f});
    run.step(10);
    EXPECT_EQ(buttons.lookOf(4), Look::Wanted);
    EXPECT_EQ(buttons.lookOf(1), Look::Wrong);
    EXPECT_EQ(buttons.lookOf(7), Look::Idle) << "the helicopter is allowed here too";
    EXPECT_EQ(buttons.lookOf(0), Look::Disabled);
    EXPECT_EQ(buttons.lookOf(18), Look::Disabled);
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_EQ(hint.GetComponent<Text>()->text, "Wrong form! Air wing: press 5");
    EXPECT_EQ(cue.wrongCount(), 1);
    const float progress = e.findByPath("Canvas/InnerPanel")->GetComponent<RaceProgress>()->progress();
    EXPECT_NEAR(progress, (350.0f - 2.0f) / (766.0f - 2.0f), 0.02f);

    gameplay.Change_Players(4);
    run.step(10);
    EXPECT_EQ(buttons.lookOf(4), Look::Active);
    EXPECT_EQ(buttons.lookOf(1), Look::Disabled) << "the car's button is refused while the gorge holds";
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(cue.wrongCount(), 1);
}

}  // namespace
}  // namespace mr::game
