// Sound through an SDL audio device: what the engine plays reaches the device, and without a
// device the game goes on silently.
#include "tests/support/Spy.h"

#include "render/AudioOutput.h"

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixingAudioBackend.h"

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

// Gives each test a quiet engine with one loaded scene that holds a single AudioSource. source_
// and module_ are plain pointers to things the engine owns, so they are valid no longer than
// engine_.
class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = test::makeQuietEngine();
        // Runs inside loadSceneNow(0) below, so source_ is set by the time that call returns.
        engine_->scenes().setBuildList({{"Sound", [this](Engine& e) {
            source_ = e.createObject("Speaker").AddComponent<AudioSource>();
            return true;
        }}});
        ASSERT_TRUE(engine_->loadSceneNow(0));
        module_ = engine_->findModule<AudioModule>();
        ASSERT_NE(module_, nullptr);
    }
    // The hint and the environment variable belong to the whole process and would otherwise carry
    // over into the next test.
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // Override priority is needed because SDL lets an SDL_AUDIODRIVER environment variable win
    // over a hint of lower priority.
    void useDriver(const char* name) { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE); }

    std::unique_ptr<Engine> engine_;
    AudioSource* source_ = nullptr;
    AudioModule* module_ = nullptr;
};

TEST_F(AudioOutputTest, WhatTheEnginePlaysReachesTheDevice) {
    // SDL's "disk" driver writes what the device plays to a file, at the pace of a sound card.
    const auto file = std::filesystem::temp_directory_path() / ("morphrace-sound-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    useDriver("disk");
    AudioBackend* silent = &module_->backend();
    {
        // The inner scope ends the output before the file is read: its destructor closes the
        // device and gives the module its former back end again.
        AudioOutput output(module_, engine_->log());
        ASSERT_TRUE(output.isOpen()) << SDL_GetError();
        EXPECT_NE(dynamic_cast<MixingAudioBackend*>(&module_->backend()), nullptr);
        source_->PlayOneShot(std::make_shared<AudioClip>(AudioClip::tone("beep", 440.0f, 0.5f, 0.5f)));
        for (int i = 0; i < 5; ++i) engine_->runFrame();
        // The disk driver writes in real time on its own thread, so the test has to wait for part
        // of the tone to be written.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_EQ(&module_->backend(), silent) << "closing the device gives the module its own back end again";

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    in.close();
    std::filesystem::remove(file);
    ASSERT_FALSE(samples.empty());
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    // Peak level is compared, not single samples, so silence before or after the tone does not
    // matter.
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST_F(AudioOutputTest, WithoutADeviceTheGameGoesOnSilently) {
    useDriver("no-such-driver");
    AudioBackend* silent = &module_->backend();
    AudioOutput output(module_, engine_->log());
    EXPECT_FALSE(output.isOpen());
    EXPECT_EQ(&module_->backend(), silent);
    EXPECT_TRUE(engine_->log().contains("playing without sound"));
    source_->PlayOneShot(std::make_shared<AudioClip>(AudioClip::click("click")));
    for (int i = 0; i < 5; ++i) engine_->runFrame();
    // The sound still counts as played for the game although no device is open.
    EXPECT_EQ(module_->eventCount(), 1u);
}

TEST(AudioOutputWithoutModule, SaysSoAndPlaysNothing) {
    auto engine = test::makeQuietEngine();
    AudioOutput output(nullptr, engine->log());
    EXPECT_FALSE(output.isOpen());
    EXPECT_TRUE(engine->log().contains("no audio module"));
}

}  // namespace
}  // namespace mr
