// The race's HUD on the game's own level 1: what the form buttons, the wrong-form hint and the
// progress bar show as the racer meets a decision zone in a wrong form and then in the right one,
// and the colours the form buttons paint in each of their looks.
#include "engine/input/Input.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/FormButtons.h"
#include "game/hud/RaceProgress.h"
#include "game/hud/WrongFormCue.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/PlayerController.h"
#include "engine/prefs/Preferences.h"
#include "game/constant.h"
#include "tests/game/RealScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mr::game {
namespace {

using Look = FormButtons::Look;

GameObject& formButton(Engine& e, int index) { return *e.findByPath("Canvas/InnerPanel/Form" + std::to_string(index)); }

// The fill a button of `look` should show at real time `t` (the wanted one blinks).
Color fillOf(const FormButtons& b, Look look, double t) {
    switch (look) {
        case Look::Idle: return b.idleColor;
        case Look::Active: return b.activeColor;
        case Look::Disabled: return b.disabledColor;
        case Look::Wrong: return b.wrongColor;
        case Look::Wanted: return std::fmod(t, 0.5) < 0.3 ? b.wantedColor : b.activeColor;
    }
    return {};
}

Color inkOf(Look look) { return look == Look::Disabled ? Color{1, 1, 1, 0.4f} : Color{1, 1, 1, 1}; }

// Every button's fill, its labels' ink and whether it takes taps agree with its look now.
void expectPainted(Engine& e, const FormButtons& b, bool standing, const std::string& when) {
    for (int i = 0; i < static_cast<int>(b.buttons.size()); ++i) {
        const GameObject& o = formButton(e, i);
        const Look look = b.lookOf(i);
        EXPECT_EQ(o.GetComponent<Image>()->color, fillOf(b, look, e.time().unscaledTime())) << when << ", button " << i;
        EXPECT_EQ(o.GetComponent<Button>()->interactable, !standing) << when << ", button " << i;
        for (const GameObject* child : o.children()) {
            EXPECT_EQ(child->GetComponent<Text>()->color, inkOf(look)) << when << ", " << child->path();
        }
    }
}

// The hand-made level 1 open (campaign level 7), the race started a few frames ago.
class RaceHud : public ::testing::Test {
protected:
    void SetUp() override {
        scene.engine->prefs().SetInt(constant::unlockLevel, test::kStreetLevel);
        ASSERT_TRUE(scene.open());
        run.step(10);
        gameplay = GameManager::get()->gameplay.get();
        ASSERT_NE(gameplay, nullptr);
        gameplay->startbtnPressed();
        run.step(2);
    }

    test::RealScene scene;
    Engine& e = *scene.engine;
    HeadlessRunner run{e};
    GamePlay* gameplay = nullptr;
};

TEST_F(RaceHud, TheNextSignLineCountsToTheRacersFrontAndItsBoxGoesAfterTheLastSign) {
    const GameObject& line = *e.findByPath("Canvas/InnerPanel/NextSign");
    PlayerController& racer = *GameManager::get()->playerController;
    struct Case {
        float z;  // the racer's centre
        const char* text;
    };
    // The bike lane begins at 80 and the racer's front is half a metre ahead of its centre.
    const Case cases[] = {{69.5f, "Next: Bicycle in 10 m"}, {79.5f, "Next: Bicycle in 0 m"}, {720.0f, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        const glm::vec3 at = racer.transform().position();
        racer.transform().setPosition({at.x, at.y, c.z});
        run.step(1);
        EXPECT_EQ(line.GetComponent<Text>()->text, c.text);
        EXPECT_EQ(line.GetComponent<Image>()->enabled(), *c.text != '\0') << "no empty box";
    }
}

TEST(RaceHudStart, ARaceThatBeginsWithNoSignAheadShowsNoEmptyBox) {
    test::RealScene scene;
    ASSERT_TRUE(scene.startRaceAt(1));
    Engine& e = *scene.engine;
    HeadlessRunner run(e);
    PlayerController& racer = *GameManager::get()->playerController;
    const glm::vec3 at = racer.transform().position();
    racer.transform().setPosition({at.x, at.y, 720.0f});  // before the HUD's first frame
    run.step(2);
    const GameObject& line = *e.findByPath("Canvas/InnerPanel/NextSign");
    EXPECT_EQ(line.GetComponent<Text>()->text, "");
    EXPECT_FALSE(line.GetComponent<Image>()->enabled());
}

TEST_F(RaceHud, ADecisionZoneGreysTheFormsItRefusesAndTheCueNamesTheWantedOne) {
    const auto& buttons = *e.findByPath("Canvas/InnerPanel")->GetComponent<FormButtons>();
    const auto& cue = *e.findByPath("Canvas/InnerPanel")->GetComponent<WrongFormCue>();
    const GameObject& hint = *e.findByPath("Canvas/InnerPanel/WrongForm");
    EXPECT_EQ(buttons.lookOf(1), Look::Active) << "the car starts";
    EXPECT_EQ(buttons.lookOf(4), Look::Idle);
    EXPECT_FALSE(hint.activeSelf());

    // Into the gorge (air wing or helicopter only) as a car.
    PlayerController& racer = *GameManager::get()->playerController;
    racer.transform().setPosition({0.0f, 0.5f, 350.0f});
    run.step(20);  // a third of a second held back: the zone counts in the summary
    EXPECT_EQ(buttons.lookOf(4), Look::Wanted);
    EXPECT_EQ(buttons.lookOf(1), Look::Wrong);
    EXPECT_EQ(buttons.lookOf(7), Look::Idle) << "the helicopter is allowed here too";
    EXPECT_EQ(buttons.lookOf(0), Look::Disabled);
    EXPECT_EQ(buttons.lookOf(18), Look::Disabled);
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_EQ(hint.GetComponent<Text>()->text, "Wrong form! Air wing: press 5");
    EXPECT_EQ(cue.wrongCount(), 1);
    // A gamepad touched: the hint names the pad's button for the form instead.
    Input& input = *e.findModule<Input>();
    input.pressButton("PadLeftShoulder");
    run.step(1);
    input.releaseButton("PadLeftShoulder");
    run.step(1);
    EXPECT_EQ(hint.GetComponent<Text>()->text, "Wrong form! Air wing: press Up");
    EXPECT_EQ(cue.wrongCount(), 1);
    const float progress = e.findByPath("Canvas/InnerPanel")->GetComponent<RaceProgress>()->progress();
    EXPECT_NEAR(progress, (350.0f - 2.0f) / (766.0f - 2.0f), 0.02f);
    gameplay->PausebtnPressed();
    run.step(2);
    EXPECT_FALSE(hint.activeSelf()) << "the pause panel is not read with the hint under it";
    gameplay->ResumeBtnPressed();
    run.step(2);
    EXPECT_TRUE(hint.activeSelf());

    gameplay->Change_Players(4);
    run.step(10);
    EXPECT_EQ(buttons.lookOf(4), Look::Active);
    EXPECT_EQ(buttons.lookOf(1), Look::Disabled) << "the car's button is refused while the gorge holds";
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(cue.wrongCount(), 1);
}

// The buttons keep the parts they found while their references stand: every change to the
// references alone (no object made or destroyed meanwhile) is painted on the next frame.
TEST_F(RaceHud, TheFormButtonsFollowEveryChangeToTheirReferences) {
    auto& b = *e.findByPath("Canvas/InnerPanel")->GetComponent<FormButtons>();
    GameObject& standIn = e.createObject("StandIn");
    Image& standInImage = *standIn.AddComponent<Image>();
    run.step(2);
    ASSERT_EQ(b.lookOf(1), Look::Active) << "the car starts";
    ASSERT_EQ(b.lookOf(2), Look::Idle);
    const std::vector<WeakRef<GameObject>> original = b.buttons;
    const auto fill = [&](int button) { return formButton(e, button).GetComponent<Image>()->color; };
    struct Case {
        const char* what;
        std::function<void(std::vector<WeakRef<GameObject>>&)> change;
        std::function<void()> expect;
    };
    // Each case starts from the references the one before left.
    const Case cases[] = {
        {"the active button's object swapped with the next one's",
         [](std::vector<WeakRef<GameObject>>& refs) { std::swap(refs[1], refs[2]); },
         [&] {
             EXPECT_EQ(fill(1), b.idleColor);
             EXPECT_EQ(fill(2), b.activeColor);
         }},
        {"swapped back", [&](std::vector<WeakRef<GameObject>>& refs) { refs = original; },
         [&] {
             EXPECT_EQ(fill(1), b.activeColor);
             EXPECT_EQ(fill(2), b.idleColor);
         }},
        {"a stand-in for the active button", [&](std::vector<WeakRef<GameObject>>& refs) { refs[1] = WeakRef<GameObject>(&standIn); },
         [&] { EXPECT_EQ(standInImage.color, b.activeColor); }},
        {"the stand-in moved to an idle button's place",
         [&](std::vector<WeakRef<GameObject>>& refs) {
             refs = original;
             refs[5] = WeakRef<GameObject>(&standIn);
         },
         [&] { EXPECT_EQ(standInImage.color, b.idleColor); }},
        {"the stand-in's reference made again", [&](std::vector<WeakRef<GameObject>>& refs) { refs[5] = WeakRef<GameObject>(&standIn); },
         [&] { EXPECT_EQ(standInImage.color, b.idleColor); }},
        {"the stand-in's place emptied, the swap made again",
         [&](std::vector<WeakRef<GameObject>>& refs) {
             refs[5] = WeakRef<GameObject>();
             std::swap(refs[1], refs[2]);
         },
         [&] {
             EXPECT_EQ(fill(1), b.idleColor);
             EXPECT_EQ(fill(2), b.activeColor);
         }},
        {"the last button left out",
         [&](std::vector<WeakRef<GameObject>>& refs) {
             refs = original;
             refs.pop_back();
         },
         [&] {
             EXPECT_EQ(fill(1), b.activeColor);
             EXPECT_EQ(fill(2), b.idleColor);
         }},
        {"all of them back", [&](std::vector<WeakRef<GameObject>>& refs) { refs = original; },
         [&] { expectPainted(e, b, false, "all back"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(b.buttons);
        run.step(1);
        c.expect();
    }
}

TEST_F(RaceHud, TheFormButtonsPaintEveryLookTheyTakeAndFollowChangesToTheirParts) {
    auto& buttons = *e.findByPath("Canvas/InnerPanel")->GetComponent<FormButtons>();
    expectPainted(e, buttons, false, "at the start");

    // Into the gorge as a car: wanted, wrong and refused buttons; the wanted one blinks.
    GameManager::get()->playerController->transform().setPosition({0.0f, 0.5f, 350.0f});
    run.step(10);
    ASSERT_EQ(buttons.lookOf(4), Look::Wanted);
    bool sawLit = false;
    bool sawDark = false;
    for (int frame = 0; frame < 40; ++frame) {
        run.step(1);
        expectPainted(e, buttons, false, "in the gorge, frame " + std::to_string(frame));
        const Color fill = formButton(e, 4).GetComponent<Image>()->color;
        sawLit = sawLit || fill == buttons.wantedColor;
        sawDark = sawDark || fill == buttons.activeColor;
    }
    EXPECT_TRUE(sawLit && sawDark) << "the wanted button blinks";
    buttons.disabledColor = Color{0.5f, 0.5f, 0.5f, 0.5f};
    run.step(1);
    expectPainted(e, buttons, false, "with a new colour for refused forms");

    // Parts that come and go: an image replaced, a label added, a label destroyed, a button
    // object swapped for another, a button object destroyed.
    GameObject& refused = formButton(e, 0);
    e.Destroy(*refused.GetComponent<Image>());
    run.step(1);
    refused.AddComponent<Image>();
    e.createObject("Extra", &refused).AddComponent<Text>();
    e.Destroy(*formButton(e, 2).findChild("Key"));
    run.step(1);
    expectPainted(e, buttons, false, "after parts changed");
    EXPECT_EQ(refused.findChild("Extra")->GetComponent<Text>()->color, inkOf(Look::Disabled));

    GameObject& standIn = e.createObject("StandIn");
    Image& standInImage = *standIn.AddComponent<Image>();
    const WeakRef<GameObject> replaced = buttons.buttons[3];
    buttons.buttons[3] = WeakRef<GameObject>(&standIn);
    e.Destroy(formButton(e, 5));
    run.step(2);
    EXPECT_EQ(standInImage.color, fillOf(buttons, buttons.lookOf(3), e.time().unscaledTime()));
    EXPECT_EQ(buttons.lookOf(3), Look::Disabled);
    buttons.buttons[3] = replaced;
    run.step(1);
    EXPECT_EQ(formButton(e, 3).GetComponent<Image>()->color, buttons.disabledColor);

    // Paused: no button takes taps.
    gameplay->Change_Players(4);
    run.step(2);
    gameplay->PausebtnPressed();
    run.step(2);
    for (int i : {0, 1, 4, 18}) {
        EXPECT_FALSE(formButton(e, i).GetComponent<Button>()->interactable) << "button " << i;
    }
}

}  // namespace
}  // namespace mr::game

namespace mr::game {
namespace {

// The pad's buttons as the player presses them for form `index`: a shoulder held (or none) and a
// face or d-pad button tapped.
struct PadPress {
    std::string shoulder;
    std::string face;
};

PadPress padPressFor(int index) {
    static const char* faces[] = {"PadA", "PadB", "PadX", "PadY", "PadUp", "PadRight", "PadDown", "PadLeft"};
    const int layer = index / 8;
    return {layer == 0 ? "" : layer == 1 ? "PadLeftShoulder" : "PadRightShoulder", faces[index % 8]};
}

TEST_F(RaceHud, AGamepadReachesEveryFormAndTheKeyLabelsNameItsButtonsWhileItIsUsed) {
    Input& input = *e.findModule<Input>();
    const FormButtons& buttons = *e.FindObjectOfType<FormButtons>(true);
    ASSERT_EQ(static_cast<int>(buttons.buttons.size()), FormButtons::kKeyCount);
    // From the last form back to the first, so every press changes the form.
    for (int i = FormButtons::kKeyCount - 1; i >= 0; --i) {
        const PadPress press = padPressFor(i);
        SCOPED_TRACE(press.shoulder + " " + press.face);
        if (!press.shoulder.empty()) input.pressButton(press.shoulder);
        input.pressButton(press.face);
        run.step(1);
        input.releaseButton(press.face);
        if (!press.shoulder.empty()) input.releaseButton(press.shoulder);
        run.step(2);
        EXPECT_EQ(buttons.lookOf(i), Look::Active) << "form " << i;
        EXPECT_EQ(formButton(e, i).findChild("Key")->GetComponent<Text>()->text, FormButtons::padLabel(i));
    }
    // A key typed: the labels name the keys again.
    input.pressKey("Alpha2");
    run.step(2);
    input.releaseKey("Alpha2");
    run.step(1);
    EXPECT_EQ(buttons.lookOf(1), Look::Active);
    for (int i = 0; i < FormButtons::kKeyCount; ++i) {
        EXPECT_EQ(formButton(e, i).findChild("Key")->GetComponent<Text>()->text, FormButtons::keyLabel(i)) << i;
    }
    // Start pauses and resumes as Escape does.
    for (const bool pausedAfter : {true, false}) {
        input.pressButton("PadStart");
        run.step(1);
        input.releaseButton("PadStart");
        run.step(1);
        EXPECT_EQ(gameplay->pausePanel->activeSelf(), pausedAfter);
    }
}

TEST(PadMapping, ButtonsOutsideTheMappingSelectNothing) {
    struct Case {
        const char* face;
        bool left, right;
        int index;
    };
    const Case cases[] = {
        {"PadA", false, false, 0},  {"PadLeft", false, false, 7},  {"PadA", true, false, 8},
        {"PadLeft", true, false, 15}, {"PadX", false, true, 18}, {"PadY", false, true, -1},
        {"PadA", true, true, -1},  {"PadStart", false, false, -1}, {"Alpha1", false, false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormButtons::padIndex(c.face, c.left, c.right), c.index) << c.face << " " << c.left << c.right;
        if (c.index >= 0) {
            const PadPress press = padPressFor(c.index);
            EXPECT_EQ(press.face, c.face);
        }
    }
}

}  // namespace
}  // namespace mr::game
