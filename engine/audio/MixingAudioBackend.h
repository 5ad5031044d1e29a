#pragma once
// A software mixer: sums the voices, resampled to the device rate by linear interpolation, and
// clamps the result to -1..1. The window front end feeds the sound device from mix().
#include "engine/audio/AudioBackend.h"

#include <mutex>
#include <vector>

namespace mr {

class MixingAudioBackend final : public AudioBackend {
public:
    void start(const VoiceStart& voice) override;
    void update(std::uint64_t voice, float gain, float pitch, bool paused) override;
    void stop(std::uint64_t voice) override;
    std::size_t activeVoices() const override;
    void mix(float* out, int frames, int sampleRate) override;

private:
    struct Voice {
        VoiceStart start;
        double position = 0.0;  // in source samples
        bool paused = false;
    };

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
};

}  // namespace mr
