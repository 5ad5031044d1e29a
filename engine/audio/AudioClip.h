#pragma once
// A mono sound held in memory: float samples in -1..1 at a sample rate.
//
// Clips named by a text (see shared()) are generated: they know their length at once and make
// their samples only when a back end that sounds first asks for them, once per process and text.
// A headless run, whose back end sounds nothing, never makes any.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

struct AudioClip {
    static constexpr int kDefaultSampleRate = 44100;

    std::string name;
    int sampleRate = kDefaultSampleRate;
    // The samples of a clip made in code; empty in a generated clip (read pcm()).
    std::vector<float> samples;

    // The samples, made now if the clip is generated and this is the first call. Thread-safe.
    const std::vector<float>& pcm() const;
    std::size_t frameCount() const;
    double lengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0; }
    // False for a generated clip whose samples nobody has asked for yet.
    bool samplesReady() const;

    // A sine tone with short fades at both ends (no clicks at the edges).
    static AudioClip tone(std::string name, float hz, float seconds, float volume = 0.5f,
                          int sampleRate = kDefaultSampleRate);
    // A short, sharp tick for button presses (about 40 ms).
    static AudioClip click(std::string name, int sampleRate = kDefaultSampleRate);

    // A generated clip as scene data names it, the text being the clip's name: "click", or
    // "tone:<hz>:<seconds>" or "tone:<hz>:<seconds>:<volume>" (hz 1..20000, seconds up to 10,
    // volume 0..1), or a short tune "notes:<hz>+<hz>+...:<seconds a note>[:<volume>]" (up to 8
    // notes of up to 2 s, each fading out over its length). Empty, with `error` saying what was expected, if the text is not one of these.
    static std::optional<AudioClip> fromText(std::string_view text, std::string& error);
    // The same, shared: every call with one text gets the same clip, whose samples are made on
    // first use (pcm()). Null, with `error` set, for a text fromText refuses.
    static std::shared_ptr<const AudioClip> shared(std::string_view text, std::string& error);

    // What a generated clip is made from and, once made, its samples (AudioClip.cpp).
    struct Generated;

private:
    std::shared_ptr<Generated> generated_;  // set in a generated clip
};

}  // namespace mr
