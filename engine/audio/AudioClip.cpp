#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <numbers>

namespace mr {
namespace {

std::size_t sampleCount(float seconds, int rate) {
    if (!(seconds > 0.0f) || rate <= 0) return 0;
    // Ten minutes is far beyond any generated effect; the cap keeps a typo from eating memory.
    const double s = std::min(static_cast<double>(seconds), 600.0);
    return static_cast<std::size_t>(std::llround(s * rate));
}

bool parseFloat(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

AudioClip AudioClip::tone(std::string name, float hz, float seconds, float volume, int sampleRate) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate > 0 ? sampleRate : kDefaultSampleRate;
    const std::size_t n = sampleCount(seconds, clip.sampleRate);
    clip.samples.resize(n);
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    const double step = 2.0 * std::numbers::pi * (std::isfinite(hz) ? hz : 0.0f) / clip.sampleRate;
    const std::size_t fade = std::min<std::size_t>(n / 2, static_cast<std::size_t>(clip.sampleRate / 200));  // 5 ms
    for (std::size_t i = 0; i < n; ++i) {
        float edge = 1.0f;
        if (fade > 0 && i < fade) edge = static_cast<float>(i) / static_cast<float>(fade);
        if (fade > 0 && n - 1 - i < fade) edge = std::min(edge, static_cast<float>(n - 1 - i) / static_cast<float>(fade));
        clip.samples[i] = v * edge * static_cast<float>(std::sin(step * static_cast<double>(i)));
    }
    return clip;
}

AudioClip AudioClip::click(std::string name, int sampleRate) {
    AudioClip clip = tone(std::move(name), 1800.0f, 0.04f, 0.6f, sampleRate);
    // An exponential decay turns the tone into a tick.
    const float tau = 0.008f * static_cast<float>(clip.sampleRate);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] *= std::exp(-static_cast<float>(i) / tau);
    return clip;
}

std::optional<AudioClip> AudioClip::fromText(std::string_view text, std::string& error) {
    error.clear();
    if (text == "click") return click("click");
    constexpr std::string_view kTone = "tone:";
    if (text.starts_with(kTone)) {
        std::vector<std::string_view> parts;
        std::string_view rest = text.substr(kTone.size());
        for (std::size_t colon; (colon = rest.find(':')) != std::string_view::npos; rest = rest.substr(colon + 1)) {
            parts.push_back(rest.substr(0, colon));
        }
        parts.push_back(rest);
        float hz = 0, seconds = 0, volume = 0.5f;
        if ((parts.size() == 2 || parts.size() == 3) && parseFloat(parts[0], hz) && parseFloat(parts[1], seconds) &&
            (parts.size() == 2 || parseFloat(parts[2], volume)) && hz >= 1.0f && hz <= 20000.0f && seconds > 0.0f &&
            seconds <= 10.0f && volume >= 0.0f && volume <= 1.0f) {
            return tone(std::string(text), hz, seconds, volume);
        }
    }
    error = "\"click\" or \"tone:<hz 1..20000>:<seconds up to 10>[:<volume 0..1>]\"";
    return std::nullopt;
}

}  // namespace mr
