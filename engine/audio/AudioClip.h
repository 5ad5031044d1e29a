#pragma once
// A mono sound held in memory: float samples in -1..1 at a sample rate.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

struct AudioClip {
    static constexpr int kDefaultSampleRate = 44100;

    std::string name;
    int sampleRate = kDefaultSampleRate;
    std::vector<float> samples;

    double lengthSeconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }

    // A sine tone with short fades at both ends (no clicks at the edges).
    static AudioClip tone(std::string name, float hz, float seconds, float volume = 0.5f,
                          int sampleRate = kDefaultSampleRate);
    // A short, sharp tick for button presses (about 40 ms).
    static AudioClip click(std::string name, int sampleRate = kDefaultSampleRate);

    // A generated clip as scene data names it, the text being the clip's name: "click", or
    // "tone:<hz>:<seconds>" or "tone:<hz>:<seconds>:<volume>" (hz 1..20000, seconds up to 10,
    // volume 0..1). Empty, with `error` saying what was expected, if the text is not one of these.
    static std::optional<AudioClip> fromText(std::string_view text, std::string& error);
};

}  // namespace mr
