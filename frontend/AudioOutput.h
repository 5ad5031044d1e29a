#pragma once
// Plays the engine's sound through an SDL audio device. Opening swaps the audio module's back end
// for a software mixer that the device's thread pulls from; if no device opens (no sound card,
// SDL_AUDIODRIVER=dummy refusing, ...) the module keeps its silent back end and the game goes on.
// Sounds already playing when the device opens (a scene's play-on-awake sources) move over to it.
#include <memory>

namespace mr {

class AudioBackend;
class AudioModule;
class Engine;

class AudioOutput {
public:
    static constexpr int kSampleRate = 48000;

    // Tries to open the default device for the engine's audio module; check isOpen() afterwards.
    explicit AudioOutput(Engine& engine);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool isOpen() const { return device_ != 0; }

private:
    static void fill(void* self, unsigned char* stream, int bytes);
    void adoptPlayingVoices(Engine& engine);

    AudioModule* module_ = nullptr;
    std::shared_ptr<AudioBackend> previous_;
    std::shared_ptr<AudioBackend> mixer_;  // owned here too, so the device thread never outlives it
    unsigned device_ = 0;
    bool audioStarted_ = false;
};

}  // namespace mr
