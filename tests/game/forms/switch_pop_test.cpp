// A form switch during a race pops the new form in, smaller first and past its size on the way,
// and leaves it at its own size; the start form does not pop.
#include "engine/run/HeadlessRunner.h"
#include "game/forms/SwitchPop.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/PlayerController.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mr::game {
namespace {

TEST(SwitchPop, AFormTakenInARacePopsInAndEndsAtItsOwnSize) {
    test::RealScene scene;
    ASSERT_TRUE(scene.open());
    Engine& e = *scene.engine;
    HeadlessRunner run(e);
    run.step(10);
    GamePlay& gameplay = *GameManager::get()->gameplay;
    PlayerController& racer = *GameManager::get()->playerController;
    const SwitchPop& pop = *racer.GetComponent<SwitchPop>();
    EXPECT_EQ(racer.GetCurrent_Player()->transform().localScale(), glm::vec3(1.0f)) << "the start form stands at its size";

    gameplay.startbtnPressed();
    run.step(5);
    gameplay.Change_Players(2);
    PlayerStates& boat = *racer.GetCurrent_Player();
    float smallest = 10.0f, largest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        run.step();
        smallest = std::min(smallest, boat.transform().localScale().y);
        largest = std::max(largest, boat.transform().localScale().y);
    }
    EXPECT_LT(smallest, 0.8f);
    EXPECT_GT(largest, 1.02f);
    EXPECT_EQ(boat.transform().localScale(), glm::vec3(1.0f));

    // Switching away mid-pop leaves the form left behind at its size too.
    gameplay.Change_Players(1);
    run.step(3);
    PlayerStates& car = *racer.GetCurrent_Player();
    gameplay.Change_Players(2);
    run.step(2);
    EXPECT_EQ(car.transform().localScale(), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(pop.scaleAt(pop.popTime), 1.0f);
}

TEST(SwitchPop, ARacerWhoseControllerIsGonePopsNothingMore) {
    test::RealScene scene;
    ASSERT_TRUE(scene.startRaceAt(1));
    Engine& e = *scene.engine;
    HeadlessRunner run(e);
    run.step(5);
    PlayerController& racer = *GameManager::get()->playerController;
    GameObject& body = racer.gameObject();
    PlayerStates& form = *racer.GetCurrent_Player();
    const glm::vec3 size = form.transform().localScale();
    // The pop keeps the controller it found while nothing is added or destroyed: this must
    // let it go.
    e.Destroy(racer);
    run.step(30);
    ASSERT_NE(body.GetComponent<SwitchPop>(), nullptr);
    EXPECT_EQ(form.transform().localScale(), size);
}

}  // namespace
}  // namespace mr::game
