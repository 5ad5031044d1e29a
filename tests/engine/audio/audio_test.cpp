// Audio: how long sources count as playing, overlapping one-shots, the play log, the mixer, and
// clips named in scene data.
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/Spy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace mr {
namespace {

// Checks how long sounds count as playing, what gets logged and how samples are mixed, without a
// sound device. The fixture tests run a quiet engine frame by frame and read the state of an
// AudioSource and the AudioModule, so a playing time is simply a number of frames. The mixer tests
// skip the engine and hand voices to a MixingAudioBackend directly. The clip text tests set the
// source's clip field through the type registry and compare the clips that result. Clips made here
// hold their samples from the start, while those named by text get them later.
std::shared_ptr<const AudioClip> toneClip(const char* name, float seconds) {
    return std::make_shared<const AudioClip>(AudioClip::tone(name, 440.0f, seconds));
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() : audio_(*e_.findModule<AudioModule>()) {
        source_ = e_.createObject("Sound").AddComponent<AudioSource>();
    }
    // Frames of 0.02 s run until the source stops; returns how many it took (cap 1000).
    int framesUntilSilent() {
        // The cap turns a source that never stops, such as a loop, into a wrong count instead of a
        // test that never ends.
        int n = 0;
        while (source_->isPlaying() && n < 1000) {
            e_.frame(0.02);
            ++n;
        }
        return n;
    }

    // Members are initialised in the order they are declared, and audio_ is looked up through e_,
    // which refers into owner_; keep these three in this order.
    std::unique_ptr<Engine> owner_ = test::makeQuietEngine();
    Engine& e_ = *owner_;
    AudioModule& audio_;
    AudioSource* source_ = nullptr;
};

TEST_F(AudioTest, AClipStopsAtItsEndOnRealTimeAndALoopGoesOn) {
    source_->clip = toneClip("beep", 0.1f);
    e_.time().setTimeScale(0.0f);  // a paused game still plays its sounds to the end
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(framesUntilSilent(), 5);  // 5 x 0.02 s, although the float frame times add up short

    // Playing again from the end restarts; from the middle, too.
    source_->Play();
    // Two frames bring the source to 0.04 s. If Play only went on from there, three frames would
    // be left, not the five expected below.
    e_.frame(0.02);
    e_.frame(0.02);
    source_->Play();
    EXPECT_DOUBLE_EQ(source_->time(), 0.0);
    EXPECT_EQ(framesUntilSilent(), 5);

    source_->loop = true;
    source_->Play();
    // 12 x 0.02 s = 0.24 s, which is two full rounds of the 0.1 s clip and 0.04 s into the third.
    for (int i = 0; i < 12; ++i) e_.frame(0.02);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_NEAR(source_->time(), 0.04, 1e-4);
    source_->Pause();
    EXPECT_FALSE(source_->isPlaying());
    // A frame passes during the pause; the position must still be 0.04 s after UnPause.
    e_.frame(0.02);
    source_->UnPause();
    EXPECT_NEAR(source_->time(), 0.04, 1e-4);
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioTest, OverlappingOneShotsAreAllHeardAndLogged) {
    source_->volume = 0.5f;
    const auto click = std::make_shared<const AudioClip>(AudioClip::click("click"));  // 0.04 s
    const auto coin = toneClip("coin", 0.1f);
    // Moves to frame 1, so the frame number in the log can be told from a default of 0.
    e_.frame(0.02);
    source_->PlayOneShot(click);
    // The scale multiplies the source's own volume: 0.5 x 0.5 gives the 0.25 found in the log.
    source_->PlayOneShot(coin, 0.5f);
    EXPECT_EQ(source_->oneShotsPlaying(), 2u);
    EXPECT_EQ(audio_.playing().size(), 2u);

    e_.frame(0.02);
    e_.frame(0.02);  // the click has ended, the coin goes on
    EXPECT_TRUE(source_->isPlaying());
    ASSERT_EQ(source_->oneShotsPlaying(), 1u);
    EXPECT_EQ(source_->oneShotVoices()[0].clip->name, "coin");
    source_->PlayOneShot(click);  // a third one over the running one
    EXPECT_EQ(source_->oneShotsPlaying(), 2u);
    // The coin has played 0.04 s of its 0.1 s, so 0.06 s or three frames remain; the new click
    // ends after two.
    EXPECT_EQ(framesUntilSilent(), 3);

    // The log lists what was started and keeps it after the sound ends: three entries, although
    // nothing plays any more.
    const std::vector<AudioEvent> events = audio_.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].frame, 1);
    EXPECT_EQ(events[0].source, "Sound");
    EXPECT_EQ(events[0].clip, "click");
    EXPECT_TRUE(events[0].oneShot);
    EXPECT_FLOAT_EQ(events[0].volume, 0.5f);
    EXPECT_EQ(events[1].clip, "coin");
    EXPECT_FLOAT_EQ(events[1].volume, 0.25f);
    EXPECT_EQ(events[2].frame, 3);
    EXPECT_TRUE(audio_.playing().empty());
}

TEST_F(AudioTest, ADisabledSourcePlaysNothingAndDisablingStopsIt) {
    source_->clip = toneClip("hum", 1.0f);
    source_->Play();
    source_->PlayOneShot(source_->clip);
    source_->setEnabled(false);
    EXPECT_FALSE(source_->isPlaying());

    // Remembers the place in the log, so the searches below cannot match messages from before the
    // source was disabled.
    const std::size_t from = e_.log().next();
    source_->Play();
    source_->PlayOneShot(source_->clip);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_TRUE(e_.log().contains("the audio source on 'Sound' is disabled or inactive", from));
    EXPECT_EQ(audio_.events().size(), 2u);  // only the two plays made while enabled

    source_->setEnabled(true);
    source_->PlayOneShot(nullptr);
    EXPECT_TRUE(e_.log().contains("PlayOneShot on 'Sound' has no audio clip to play", from));
    // The clip is still set, so enabling the source again is enough to start it, without a call to
    // Play.
    source_->playOnAwake = true;
    source_->setEnabled(false);
    source_->setEnabled(true);
    EXPECT_TRUE(source_->isPlaying());
}

TEST(MixingAudioBackendTest, SumsVoicesAtTheirGainAndDropsThemAtTheirEnd) {
    MixingAudioBackend mixer;
    // A constant level makes each sum easy to work out by hand, and at 1000 samples per second a
    // clip of n samples lasts n ms.
    auto flat = [](float level, int n) {
        AudioClip c;
        c.name = "flat";
        c.sampleRate = 1000;
        c.samples.assign(static_cast<std::size_t>(n), level);
        return std::make_shared<const AudioClip>(std::move(c));
    };
    mixer.start({1, flat(0.5f, 10), 1.0f, 1.0f, false});
    mixer.start({2, flat(0.8f, 20), 0.5f, 1.0f, false});
    mixer.start({3, flat(0.9f, 4), 1.0f, 1.0f, true});
    mixer.update(3, 1.0f, 1.0f, true);  // paused: silent, still held
    // Filled with -1 so that a sample the mixer left alone, or added to instead of replacing,
    // would show.
    std::vector<float> out(15, -1.0f);
    mixer.mix(out.data(), 15, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.9f);   // 0.5 + 0.8 * 0.5
    EXPECT_FLOAT_EQ(out[9], 0.9f);
    EXPECT_FLOAT_EQ(out[10], 0.4f);  // the first voice has ended
    // Voice 2 has 5 of its 20 samples left, and voice 3 is paused but still held; only voice 1 is
    // gone.
    EXPECT_EQ(mixer.activeVoices(), 2u);

    mixer.update(3, 1.0f, 1.0f, false);
    mixer.stop(2);
    mixer.mix(out.data(), 15, 500);  // half the clip rate: each source sample is used twice
    // 15 samples at 500 per second cover 30 ms, far more than the 4 ms clip, so a last sample that
    // still sounds means the loop has wrapped.
    EXPECT_FLOAT_EQ(out[14], 0.9f);  // the loop goes on
    mixer.update(3, 2.0f, 1.0f, false);
    mixer.mix(out.data(), 1, 1000);
    // 0.9 at a volume of 2 would be 1.8; the output is held at 1.
    EXPECT_FLOAT_EQ(out[0], 1.0f);   // clamped
    EXPECT_EQ(mixer.activeVoices(), 1u);
}

TEST(MixingAudioBackendTest, TheDeviceThreadMixesWhileTheGameStartsAndStopsVoices) {
    MixingAudioBackend mixer;
    const auto clip = std::make_shared<const AudioClip>(AudioClip::click("click"));
    std::atomic<bool> done{false};
    // Counts finished mixes. The wait below needs ten of them, so the device thread has really run
    // even if the loop of starts is over first.
    std::atomic<int> blocks{0};
    std::thread device([&] {
        std::vector<float> out(256);
        while (!done.load()) {
            mixer.mix(out.data(), static_cast<int>(out.size()), 48000);
            blocks.fetch_add(1);
        }
    });
    for (std::uint64_t id = 1; id <= 2000; ++id) {
        // Voices with even ids loop and go only when stopped; those with odd ids may also end by
        // themselves while the other thread mixes.
        mixer.start({id, clip, 0.5f, 1.0f, id % 2 == 0});
        mixer.update(id, 0.25f, 1.5f, false);
        // Keeps at most the three newest voices. The ids are unsigned, so without the guard id - 3
        // would wrap round for ids 1 and 2.
        if (id > 3) mixer.stop(id - 3);
    }
    while (blocks.load() < 10) std::this_thread::yield();
    // Must come before join, which would otherwise wait for a loop that never ends.
    done.store(true);
    device.join();
    // Ids 1998 to 2000 were not stopped. 1998 and 2000 loop, but 1999 may have ended, so the count
    // is a bound and not an exact number.
    EXPECT_LE(mixer.activeVoices(), 3u);
}

TEST(AudioClipText, SceneTextsMakeClipsOrSayWhatWasExpected) {
    struct TextCase {
        const char* text;
        bool valid;
        double seconds;
    };
    // In "notes" the length is that of each note: three notes of 0.15 s make 0.45 s. The optional
    // last number is accepted at 0.3 and 0.4 and refused at 1.5 and 2. Lengths of 0, a tone of 11
    // s, a note of 3 s, an empty or zero note and a row of nine notes are refused too.
    const std::vector<TextCase> cases{{"click", true, 0.04},          {"tone:440:0.5", true, 0.5},
                                      {"tone:880:0.2:0.3", true, 0.2}, {"tone:440", false, 0},
                                      {"tone:440:0", false, 0},        {"tone:440:11", false, 0},
                                      {"tone:abc:1", false, 0},        {"tone:440:1:2", false, 0},
                                      {"tone:440:1:0.5:9", false, 0},  {"boom", false, 0},
                                      {"", false, 0},
                                      {"notes:523+659+784:0.15:0.4", true, 0.45},
                                      {"notes:988:0.1", true, 0.1},
                                      {"notes:523++659:0.1", false, 0},
                                      {"notes:523+0:0.1", false, 0},
                                      {"notes:1+2+3+4+5+6+7+8+9:0.1", false, 0},
                                      {"notes:523:3", false, 0},
                                      {"notes:523:0.1:1.5", false, 0}};
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    auto* source = e.createObject("S").AddComponent<AudioSource>();
    const FieldInfo* field = e.types().find("AudioSource")->field("clip");
    ASSERT_NE(field, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the clip of the previous case, which would otherwise make a refused text look
        // accepted.
        source->clip.reset();
        // set returns the error text, and an empty string means success.
        const std::string error = field->set(*source, c.text, NoRefs{});
        EXPECT_EQ(error.empty(), c.valid) << error;
        ASSERT_EQ(source->clip != nullptr, c.valid);
        if (!c.valid) continue;
        EXPECT_NEAR(source->clip->lengthSeconds(), c.seconds, 1e-4);
        // Reading the field gives back exactly the text that was set, so a clip survives the round
        // trip through scene data.
        EXPECT_EQ(field->get(*source), c.text);
        // Generated from the text, the same samples as a clip made at once.
        std::string ignored;
        const std::vector<float>& made = source->clip->pcm();
        EXPECT_EQ(made, AudioClip::fromText(c.text, ignored)->samples);
        EXPECT_EQ(made.size(), source->clip->frameCount());
        EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](float s) { return s >= -1.0f && s <= 1.0f; }));
    }
    // Null is a valid value meaning no clip, unlike the empty text, which is refused above.
    EXPECT_EQ(field->set(*source, nullptr, NoRefs{}), "");
    EXPECT_EQ(source->clip, nullptr);
}

// Scene loads name the same clips again and again: they are made once, and only when something
// sounds them.
TEST(AudioClipText, ClipsOfOneTextAreSharedAndMadeOnlyWhenABackEndSoundsThem) {
    auto owner = test::makeQuietEngine();
    Engine& e = *owner;
    const FieldInfo* field = e.types().find("AudioSource")->field("clip");
    auto* first = e.createObject("A").AddComponent<AudioSource>();
    auto* second = e.createObject("B").AddComponent<AudioSource>();
    // Clips are shared by their text, so if another test had already sounded this one, its samples
    // would exist and the check that they are not yet made would fail.
    const char* text = "tone:431.25:0.3:0.4";  // named nowhere else in the tests
    ASSERT_EQ(field->set(*first, text, NoRefs{}), "");
    ASSERT_EQ(field->set(*second, text, NoRefs{}), "");
    // Compares the pointers: both sources hold the same clip, not two equal ones.
    ASSERT_EQ(first->clip, second->clip);
    EXPECT_EQ(first->clip->name, text);
    EXPECT_NEAR(first->clip->lengthSeconds(), 0.3, 1e-4);

    // The engine's default back end sounds nothing, so playing makes no samples.
    first->Play();
    EXPECT_TRUE(first->isPlaying());
    e.frame(0.1);
    EXPECT_FALSE(first->clip->samplesReady());

    MixingAudioBackend mixer;
    mixer.start({1, first->clip, 1.0f, 1.0f, false});
    // No mix has been called yet, so it is start that makes the samples.
    EXPECT_TRUE(first->clip->samplesReady());
    EXPECT_EQ(mixer.activeVoices(), 1u);
    EXPECT_EQ(first->clip->pcm().size(), first->clip->frameCount());
}

}  // namespace
}  // namespace mr
