#pragma once
// Where the sounds of the audio sources go. The audio module starts, updates and stops voices on
// the main thread; a device back end calls mix() from its own thread, so implementations must be
// safe for that.
#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace mr {

struct VoiceStart {
    std::uint64_t voice = 0;
    std::shared_ptr<const AudioClip> clip;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void start(const VoiceStart& voice) = 0;
    virtual void update(std::uint64_t voice, float gain, float pitch, bool paused) = 0;
    virtual void stop(std::uint64_t voice) = 0;
    // Voices the back end is still sounding.
    virtual std::size_t activeVoices() const = 0;
    // Writes `frames` mono samples at `sampleRate` into `out` (replacing what was there).
    virtual void mix(float* out, int frames, int sampleRate) = 0;
};

// For headless runs: takes every command and sounds nothing.
class NullAudioBackend final : public AudioBackend {
public:
    void start(const VoiceStart&) override {}
    void update(std::uint64_t, float, float, bool) override {}
    void stop(std::uint64_t) override {}
    std::size_t activeVoices() const override { return 0; }
    void mix(float* out, int frames, int sampleRate) override;
};

}  // namespace mr
