// Sound through an SDL audio device: what the engine plays reaches the device, and without a
// device the game goes on silently.
#include "tests/frontend/support/DiskDevice.h"
#include "tests/support/Spy.h"

#include "frontend/AudioOutput.h"

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixingAudioBackend.h"
#include "engine/run/HeadlessRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace mr {
namespace {

using test::DiskDevice;
using test::letTheDevicePlay;

// Each test starts from an engine whose only scene holds one speaker. The tests then open an
// AudioOutput on that engine and compare the module's back end before, during and after, so none
// of them needs real sound hardware.
class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = test::makeQuietEngine();
        // The scene's builder runs inside loadSceneNow and sets source_ there, so source_ stays
        // null until the load below has succeeded.
        engine_->scenes().setBuildList({{"Sound", [this](Engine& e) {
            source_ = e.createObject("Speaker").AddComponent<AudioSource>();
            return true;
        }}});
        ASSERT_TRUE(engine_->loadSceneNow(0));
        module_ = engine_->findModule<AudioModule>();
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        // The hint and the environment variable belong to the whole process, so they are cleared
        // here to keep one test's driver choice out of the next.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Owns the speaker and the module; the two raw pointers below are good only while it lives.
    std::unique_ptr<Engine> engine_;
    AudioSource* source_ = nullptr;
    AudioModule* module_ = nullptr;
};

TEST_F(AudioOutputTest, WhatTheEnginePlaysReachesTheDevice) {
    DiskDevice device;
    AudioBackend* silent = &module_->backend();
    {
        // The inner block closes the output before the back end is compared again and the device's
        // peak is read.
        AudioOutput output(*engine_);
        ASSERT_TRUE(output.isOpen()) << SDL_GetError();
        EXPECT_NE(dynamic_cast<MixingAudioBackend*>(&module_->backend()), nullptr);
        source_->PlayOneShot(std::make_shared<AudioClip>(AudioClip::tone("beep", 440.0f, 0.5f, 0.5f)));
        HeadlessRunner(*engine_).step(5);
        letTheDevicePlay();
    }
    EXPECT_EQ(&module_->backend(), silent) << "closing the device gives the module its own back end again";
    // The tone was made with a level of 0.5, so a peak from 0.45 to 0.55 shows it arrived neither
    // lost nor rescaled.
    EXPECT_NEAR(device.peak(), 0.5f, 0.05f);
}

TEST_F(AudioOutputTest, SoundsAlreadyPlayingWhenTheDeviceOpensMoveToIt) {
    DiskDevice device;
    source_->clip = std::make_shared<AudioClip>(AudioClip::tone("music", 220.0f, 1.0f, 0.4f));
    source_->loop = true;
    source_->Play();  // as a play-on-awake source of the first scene does, before any window
    {
        AudioOutput output(*engine_);
        ASSERT_TRUE(output.isOpen()) << SDL_GetError();
        // Exactly one voice: the music was carried over, not dropped and not started twice.
        EXPECT_EQ(module_->backend().activeVoices(), 1u);
        letTheDevicePlay();
    }
    EXPECT_NEAR(device.peak(), 0.4f, 0.05f);
}

TEST_F(AudioOutputTest, WithoutADeviceTheGameGoesOnSilently) {
    // Override priority makes this name win even over a driver set in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    AudioBackend* silent = &module_->backend();
    AudioOutput output(*engine_);
    EXPECT_FALSE(output.isOpen());
    EXPECT_EQ(&module_->backend(), silent);
    EXPECT_TRUE(engine_->log().contains("playing without sound"));
    source_->PlayOneShot(std::make_shared<AudioClip>(AudioClip::click("click")));
    HeadlessRunner(*engine_).step(5);
    // The play request is still counted though nothing can be heard, so game logic sees the same
    // events with or without a device.
    EXPECT_EQ(module_->eventCount(), 1u);
}

}  // namespace
}  // namespace mr
