// A race heard through a sound card (SDL's disk driver): the start signal, the engine loop, a
// form's tone and the finish jingle reach the device, and the player's sound switch silences all of it.
#include "tests/frontend/support/DiskDevice.h"
#include "tests/support/Spy.h"

#include "engine/audio/AudioModule.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/run/HeadlessRunner.h"
#include "engine/scene/BuildList.h"
#include "engine/ui/Button.h"
#include "game/constant.h"
#include "game/GameComponents.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "menus/MenuComponents.h"
#include "frontend/AudioOutput.h"
#include "screens/sound/SoundToggle.h"
#include "tests/support/Assets.h"

#include <gtest/gtest.h>

#include <set>

namespace mr {
namespace {

using mr::test::assetsDir;

struct Heard {
    float peak = 0.0f;
    std::set<std::string> clips;  // every clip the race started
};

// Starts a race of level 1 and switches to the boat with its key, with the device open.
Heard raceOnTheDevice(bool soundOn) {
    game::constant::restoreInitialValues();
    auto engine = test::makeQuietEngine();
    game::registerGameComponents(*engine);
    menus::registerMenuComponents(*engine);
    EXPECT_TRUE(installBuildList(*engine, assetsDir()));
    engine->prefs().SetInt(screens::SoundToggle::kStoredKey, soundOn ? 1 : 0);
    screens::SoundToggle::applyStored(*engine);
    EXPECT_TRUE(engine->loadSceneNow(engine->scenes().indexOf("Gameplay")));
    test::DiskDevice device;
    Heard heard;
    {
        AudioOutput output(*engine);
        EXPECT_TRUE(output.isOpen()) << SDL_GetError();
        HeadlessRunner run(*engine);
        run.step(10);
        EXPECT_TRUE(engine->findByPath("Canvas/StartPanel/StartButton")->GetComponent<Button>()->click());
        run.step(30);
        engine->findModule<Input>()->pressKey("Alpha3");
        run.step(2);
        engine->findModule<Input>()->releaseKey("Alpha3");
        run.step(10);
        game::GameManager::get()->gameplay->winGame();
        run.step(10);
        test::letTheDevicePlay();
        for (const AudioEvent& e : engine->findModule<AudioModule>()->events()) heard.clips.insert(e.clip);
    }
    heard.peak = device.peak();
    return heard;
}

TEST(RaceSound, StartEngineFormSwitchAndFinishReachTheSoundCard) {
    const Heard on = raceOnTheDevice(true);
    EXPECT_TRUE(on.clips.contains("tone:660:0.35:0.5")) << "the start signal";
    EXPECT_TRUE(on.clips.contains("tone:90:0.5:0.2")) << "the engine loop";
    EXPECT_TRUE(on.clips.contains("tone:140:0.25:0.3")) << "the boat's tone";
    EXPECT_TRUE(on.clips.contains("notes:523+659+784+1047:0.14:0.45")) << "the finish jingle";
    EXPECT_GT(on.peak, 0.3f);
}

TEST(RaceSound, TheSoundSwitchSilencesTheRace) {
    const Heard off = raceOnTheDevice(false);
    EXPECT_FALSE(off.clips.empty()) << "the sounds still run, unheard";
    EXPECT_LT(off.peak, 0.001f);
}

}  // namespace
}  // namespace mr
