#pragma once
// Plays the engine's sound through an SDL audio device. Opening swaps the audio module's back end
// for a software mixer that the device's thread pulls from; if no device opens (no sound card,
// SDL_AUDIODRIVER=dummy refusing, ...) the module keeps its silent back end and the game goes on.
#include <memory>

namespace mr {

class AudioBackend;
class AudioModule;
class Log;

class AudioOutput {
public:
    static constexpr int kSampleRate = 48000;

    // Tries to open the default device for `module`; check isOpen() afterwards.
    AudioOutput(AudioModule* module, Log& log);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool isOpen() const { return device_ != 0; }

private:
    static void fill(void* self, unsigned char* stream, int bytes);

    AudioModule* module_ = nullptr;
    std::shared_ptr<AudioBackend> previous_;
    std::shared_ptr<AudioBackend> mixer_;  // owned here too, so the device thread never outlives it
    unsigned device_ = 0;
    bool audioStarted_ = false;
};

}  // namespace mr
