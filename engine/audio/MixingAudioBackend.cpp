/*
 * Holds voices under one mutex, so they can be started, changed and stopped on one thread while
 * another calls mix(). Each voice has a fractional read position in its clip's samples, which
 * mix() advances as it adds the voice to the buffer. Voices that do not loop are dropped once they
 * run out.
 */
#include "engine/audio/MixingAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace mr {

void MixingAudioBackend::start(const VoiceStart& voice) {
    // A generated clip makes its samples here, on its first play, not in the device's thread.
    if (!voice.clip || voice.clip->pcm().empty() || voice.clip->sampleRate <= 0) return;
    // Locked after pcm() has returned, so synthesis does not hold up mix(). The check above also
    // ensures at least one sample per voice, which the wrapping and indexing in mix() need.
    std::lock_guard lock(mutex_);
    voices_.push_back({voice, 0.0, false});
}

void MixingAudioBackend::update(std::uint64_t voice, float gain, float pitch, bool paused) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        if (v.start.voice != voice) continue;
        v.start.gain = gain;
        v.start.pitch = pitch;
        v.paused = paused;
    }
}

void MixingAudioBackend::stop(std::uint64_t voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.start.voice == voice; });
}

std::size_t MixingAudioBackend::activeVoices() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void MixingAudioBackend::mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0) return;
    std::fill(out, out + frames, 0.0f);
    if (sampleRate <= 0) return;
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        if (v.paused) continue;
        const std::vector<float>& s = v.start.clip->pcm();
        const double size = static_cast<double>(s.size());
        // Source samples per output frame: a 44100 Hz clip at pitch 2 on a 48000 Hz device steps
        // by 1.8375.
        const double step = static_cast<double>(v.start.clip->sampleRate) * v.start.pitch / sampleRate;
        // At pitch 0 the voice is silent but keeps its place.
        if (!(step > 0.0)) continue;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= size) {
                if (!v.start.loop) break;
                v.position = std::fmod(v.position, size);
            }
            const auto at = static_cast<std::size_t>(v.position);
            const double frac = v.position - static_cast<double>(at);
            // Past the last sample a loop blends into its first one; otherwise the last sample is
            // held.
            const std::size_t next = at + 1 < s.size() ? at + 1 : (v.start.loop ? 0 : at);
            const double sample = s[at] + (s[next] - s[at]) * frac;
            out[i] += static_cast<float>(sample) * v.start.gain;
            v.position += step;
        }
    }
    // A later stop() for a voice dropped here finds nothing and does no harm.
    std::erase_if(voices_, [](const Voice& v) { return !v.start.loop && v.position >= static_cast<double>(v.start.clip->frameCount()); });
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace mr
