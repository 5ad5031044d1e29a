// A menu screen as scene data builds it: its fields go through the same rules as code, a tap
// reaches the handler bound in the scene, and sounds and animations start with the scene.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/support/Spy.h"

#include <gtest/gtest.h>

namespace mr {
namespace {

// Loads this menu through the scene list and then runs frames, so that loader, input, hit test,
// button binding, animator and audio are tested together. The queued click is handled during the
// next frame, where it reaches Spy's Ping through the onClick binding. Bar's fillAmount of 3 is
// out of range on purpose, to show that loading clamps it to 1.
constexpr const char* kMenu = R"({
  "objects": [
    {"name": "Menu", "components": [{"type": "Spy"}]},
    {
      "name": "Canvas",
      "components": [{"type": "Canvas"}],
      "children": [
        {
          "name": "Bar",
          "components": [
            {"type": "RectTransform", "fields": {"anchor": [0.5, 1], "anchoredPosition": [0, -100], "size": [600, 40]}},
            {"type": "Image", "fields": {"fillAmount": 3, "fillMethod": "Horizontal", "raycastTarget": false}}
          ]
        },
        {
          "name": "Play",
          "components": [
            {"type": "RectTransform", "fields": {"size": [300, 120]}},
            {"type": "Image", "fields": {"color": "#30c060"}},
            {"type": "Button", "bindings": {"onClick": [{"target": "Menu", "component": "Spy", "handler": "Ping"}]}},
            {"type": "Animator", "fields": {"clip": "PingPongScale", "amplitude": [0.1, 0.1, 0], "period": 0.4, "unscaled": true}},
            {"type": "AudioSource", "fields": {"clip": "tone:220:1", "loop": true, "playOnAwake": true, "volume": 0.4}}
          ]
        }
      ]
    }
  ]
})";

TEST(UiScene, ScreenFromSceneDataClampsClicksAnimatesAndPlays) {
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    SceneLoadResult result;
    // The loader's result is kept outside the callback so that its error text can be printed if
    // the load fails.
    e.scenes().setBuildList({{"Menu", [&](Engine& en) {
                                  result = loadSceneText(en, kMenu, "menu.json", nullptr);
                                  return result.ok;
                              }}});
    ASSERT_TRUE(e.loadSceneNow(0)) << result.error;

    EXPECT_EQ(e.findByPath("Canvas/Bar")->GetComponent<Image>()->fillAmount(), 1.0f);
    auto* play = e.findByPath("Canvas/Play")->GetComponent<Button>();
    auto* spy = e.findByPath("Menu")->GetComponent<test::Spy>();
    auto* sound = e.findByPath("Canvas/Play")->GetComponent<AudioSource>();
    // Checked before any frame has run: playOnAwake takes effect during the load itself.
    EXPECT_TRUE(sound->isPlaying());
    ASSERT_TRUE(sound->clip);
    EXPECT_EQ(sound->clip->name, "tone:220:1");

    // With scaled time stopped, the click must still arrive and the unscaled animator must still
    // move.
    e.time().setTimeScale(0.0f);
    Input& input = *e.findModule<Input>();
    // The middle of the 720 by 1280 canvas, where Play lies as it sets no anchor or position.
    input.queueClick({360, 640});
    e.frame(0.1);
    EXPECT_EQ(spy->pings, 1);
    EXPECT_EQ(input.lastClickedPath(), "Canvas/Play");
    // 0.1 of a 0.4 period is the peak of the swing: 1 + 0.1 amplitude.
    EXPECT_FLOAT_EQ(play->transform().localScale().x, 1.1f);  // a quarter period on real time

    // Clearing the run-time listeners leaves the scene's binding in place.
    play->onClick.RemoveAllListeners();
    input.queueClick({360, 640});
    e.frame(0.1);
    EXPECT_EQ(spy->pings, 2);
    // Two frames at time scale zero have not stopped the looping sound.
    EXPECT_TRUE(sound->isPlaying());
}

}  // namespace
}  // namespace mr
