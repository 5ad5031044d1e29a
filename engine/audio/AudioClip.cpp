/*
 * Computes short sound effects as mono float samples, from parameters or from texts such as
 * "click" or "tone:440:0.5". readText() checks a text and fills a Generated record, and the sample
 * functions do the arithmetic. tone(), click() and fromText() compute at once into the clip's own
 * samples; shared() stores only the record, and the first pcm() call computes from it. Readers
 * should therefore go through pcm() and frameCount(), since the samples member of a shared clip
 * stays empty.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>

namespace mr {

// What a shared clip is to sound like, and later its samples. The description and frames are set
// before the clip is handed out and only read afterwards; samples is written once, under the made
// flag.
struct AudioClip::Generated {
    enum class Kind { Click, Tone, Notes };
    Kind kind = Kind::Tone;
    float hz = 0.0f;
    std::vector<float> notes;  // Notes: the pitches in turn, each `seconds` long
    float seconds = 0.0f;
    float volume = 0.5f;
    std::size_t frames = 0;
    std::once_flag made;
    // A once_flag can't be asked whether it has run, so samplesReady() looks at this instead.
    std::atomic<bool> ready{false};
    std::vector<float> samples;
};

namespace {

constexpr float kClickHz = 1800.0f;
constexpr float kClickSeconds = 0.04f;
constexpr float kClickVolume = 0.6f;

std::size_t sampleCount(float seconds, int rate) {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0.0f) || rate <= 0) return 0;
    // Ten minutes is far beyond any generated effect; the cap keeps a typo from eating memory.
    const double s = std::min(static_cast<double>(seconds), 600.0);
    // Rounded, not cut: 0.04f lies just under 0.04, so at 48000 Hz truncation would give 1919
    // samples instead of 1920.
    return static_cast<std::size_t>(std::llround(s * rate));
}

// Succeeds only if the whole text is one number: "0.5s", an empty text or a leading space fails.
// from_chars also accepts "inf" and "nan", hence the isfinite check.
bool parseFloat(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A sine with a straight fade at both ends, so it starts and stops at zero without a crack. The
// rate must be positive; a volume that isn't finite gives silence.
std::vector<float> toneSamples(float hz, float seconds, float volume, int rate) {
    const std::size_t n = sampleCount(seconds, rate);
    std::vector<float> out(n);
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    const double step = 2.0 * std::numbers::pi * (std::isfinite(hz) ? hz : 0.0f) / rate;
    // Half the length at most, so the two fades can't overlap: at 48000 Hz the fade is 240
    // samples, but a tone of 100 samples gets 50.
    const std::size_t fade = std::min<std::size_t>(n / 2, static_cast<std::size_t>(rate / 200));  // 5 ms
    for (std::size_t i = 0; i < n; ++i) {
        float edge = 1.0f;
        if (fade > 0 && i < fade) edge = static_cast<float>(i) / static_cast<float>(fade);
        if (fade > 0 && n - 1 - i < fade) edge = std::min(edge, static_cast<float>(n - 1 - i) / static_cast<float>(fade));
        // The phase is computed from i each time rather than summed up, so rounding errors don't
        // build up over a long tone.
        out[i] = v * edge * static_cast<float>(std::sin(step * static_cast<double>(i)));
    }
    return out;
}

std::vector<float> clickSamples(int rate) {
    std::vector<float> out = toneSamples(kClickHz, kClickSeconds, kClickVolume, rate);
    // An exponential decay turns the tone into a tick.
    const float tau = 0.008f * static_cast<float>(rate);
    // At 48000 Hz tau is 384 samples, so by the end of the 1920 samples the level is down to e^-5,
    // under 1 %.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] *= std::exp(-static_cast<float>(i) / tau);
    return out;
}

// A short tune: each note a tone that fades out over its length, so the notes ring apart.
std::vector<float> notesSamples(const std::vector<float>& notes, float seconds, float volume, int rate) {
    std::vector<float> out;
    out.reserve(sampleCount(seconds, rate) * notes.size());
    for (const float hz : notes) {
        std::vector<float> note = toneSamples(hz, seconds, volume, rate);
        const float tau = 0.45f * static_cast<float>(note.size());
        // The decay reaches about 11 % at the note's end (e^(-1/0.45)), and the tone's own fade
        // takes it to zero from there. An empty note skips the loop, so its zero tau is never
        // divided by.
        for (std::size_t i = 0; i < note.size(); ++i) note[i] *= std::exp(-static_cast<float>(i) / tau);
        out.insert(out.end(), note.begin(), note.end());
    }
    return out;
}

int validRate(int rate) { return rate > 0 ? rate : AudioClip::kDefaultSampleRate; }

// The error text for every refused input. Its limits are written out by hand and have to follow
// those in readNotes(), readText() and kMaxNotes.
constexpr const char* kExpectedText =
    "\"click\", \"tone:<hz 1..20000>:<seconds up to 10>[:<volume 0..1>]\" or "
    "\"notes:<hz>+<hz>+... (up to 8):<seconds a note, up to 2>[:<volume 0..1>]\"";
constexpr std::size_t kMaxNotes = 8;

// "<hz>+<hz>+...", each 1..20000.
bool readNotes(std::string_view text, std::vector<float>& out) {
    out.clear();
    for (;;) {
        const std::size_t plus = text.find('+');
        float hz = 0.0f;
        // Without a further plus, substr takes all that is left. An empty piece, as in "440++550"
        // or after a trailing plus, fails to parse, and a ninth note is refused before it is
        // stored.
        if (!parseFloat(text.substr(0, plus), hz) || hz < 1.0f || hz > 20000.0f || out.size() == kMaxNotes) return false;
        out.push_back(hz);
        if (plus == std::string_view::npos) return true;
        text = text.substr(plus + 1);
    }
}

// What a text names, or false.
bool readText(std::string_view text, AudioClip::Generated& out) {
    if (text == "click") {
        out.kind = AudioClip::Generated::Kind::Click;
        out.hz = kClickHz;
        out.seconds = kClickSeconds;
        // shared() derives the frame count from these seconds, so they must be the ones
        // clickSamples() uses.
        out.volume = kClickVolume;
        return true;
    }
    constexpr std::string_view kTone = "tone:";
    constexpr std::string_view kNotes = "notes:";
    const bool notes = text.starts_with(kNotes);
    if (!text.starts_with(kTone) && !notes) return false;
    std::vector<std::string_view> parts;
    std::string_view rest = text.substr(notes ? kNotes.size() : kTone.size());
    // Empty pieces are kept, so "tone:440:" splits into "440" and "" and is refused when the
    // seconds are parsed.
    for (std::size_t colon; (colon = rest.find(':')) != std::string_view::npos; rest = rest.substr(colon + 1)) {
        parts.push_back(rest.substr(0, colon));
    }
    parts.push_back(rest);
    float hz = 0, seconds = 0, volume = 0.5f;
    if (notes) {
        // The count is tested first because the later tests index into parts. A refusal may leave
        // some notes in out, so callers must drop it when this returns false.
        if ((parts.size() != 2 && parts.size() != 3) || !readNotes(parts[0], out.notes) || !parseFloat(parts[1], seconds) ||
            !(seconds > 0.0f && seconds <= 2.0f) || (parts.size() == 3 && !parseFloat(parts[2], volume)) ||
            !(volume >= 0.0f && volume <= 1.0f)) {
            return false;
        }
        out.kind = AudioClip::Generated::Kind::Notes;
        out.hz = out.notes.front();
        out.seconds = seconds;
        out.volume = volume;
        return true;
    }
    if ((parts.size() == 2 || parts.size() == 3) && parseFloat(parts[0], hz) && parseFloat(parts[1], seconds) &&
        (parts.size() == 2 || parseFloat(parts[2], volume)) && hz >= 1.0f && hz <= 20000.0f && seconds > 0.0f &&
        seconds <= 10.0f && volume >= 0.0f && volume <= 1.0f) {
        out.kind = AudioClip::Generated::Kind::Tone;
        out.hz = hz;
        out.seconds = seconds;
        out.volume = volume;
        return true;
    }
    return false;
}

}  // namespace

const std::vector<float>& AudioClip::pcm() const {
    if (!generated_) return samples;
    Generated& g = *generated_;
    // Threads that ask at the same time wait here for the first one, so the first call costs the
    // whole synthesis. Should it throw, the flag stays unset and the next call tries again.
    std::call_once(g.made, [&] {
        switch (g.kind) {
            case Generated::Kind::Click: g.samples = clickSamples(sampleRate); break;
            case Generated::Kind::Tone: g.samples = toneSamples(g.hz, g.seconds, g.volume, sampleRate); break;
            case Generated::Kind::Notes: g.samples = notesSamples(g.notes, g.seconds, g.volume, sampleRate); break;
        }
        // Pairs with the acquire load in samplesReady(): a thread that sees true also sees the
        // finished samples.
        g.ready.store(true, std::memory_order_release);
    });
    return g.samples;
}

// Answers for a shared clip without computing its samples.
std::size_t AudioClip::frameCount() const { return generated_ ? generated_->frames : samples.size(); }

bool AudioClip::samplesReady() const { return !generated_ || generated_->ready.load(std::memory_order_acquire); }

AudioClip AudioClip::tone(std::string name, float hz, float seconds, float volume, int sampleRate) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = validRate(sampleRate);
    clip.samples = toneSamples(hz, seconds, volume, clip.sampleRate);
    return clip;
}

AudioClip AudioClip::click(std::string name, int sampleRate) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = validRate(sampleRate);
    clip.samples = clickSamples(clip.sampleRate);
    return clip;
}

// The record is only a local here; the returned clip owns finished samples and is not kept for
// reuse.
std::optional<AudioClip> AudioClip::fromText(std::string_view text, std::string& error) {
    error.clear();
    Generated g;
    if (!readText(text, g)) {
        error = kExpectedText;
        return std::nullopt;
    }
    if (g.kind == Generated::Kind::Click) return click(std::string(text));
    if (g.kind == Generated::Kind::Notes) {
        AudioClip clip;
        clip.name = std::string(text);
        clip.samples = notesSamples(g.notes, g.seconds, g.volume, clip.sampleRate);
        return clip;
    }
    return tone(std::string(text), g.hz, g.seconds, g.volume);
}

// Clips are kept under their exact text, so "tone:440:0.5" and "tone:440:0.50" are two entries.
// The lock is let go while the text is parsed, which is why the map is searched again before
// inserting.
std::shared_ptr<const AudioClip> AudioClip::shared(std::string_view text, std::string& error) {
    // Scene data names a handful of clips; the cap keeps a stream of made-up texts (driver
    // commands) from holding memory forever: past it, clips are still generated, just not kept.
    constexpr std::size_t kMaxShared = 256;
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips;

    error.clear();
    {
        std::lock_guard lock(mutex);
        if (auto it = clips.find(std::string(text)); it != clips.end()) return it->second;
    }
    auto g = std::make_shared<Generated>();
    if (!readText(text, *g)) {
        error = kExpectedText;
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(text);
    // Rounded per note and then multiplied, just as notesSamples() joins them, so the count
    // matches the later samples: two notes of 0.1 s at 48000 Hz make 2 * 4800 = 9600.
    g->frames = sampleCount(g->seconds, clip->sampleRate) * (g->kind == Generated::Kind::Notes ? g->notes.size() : 1);
    clip->generated_ = std::move(g);
    std::lock_guard lock(mutex);
    if (auto it = clips.find(clip->name); it != clips.end()) return it->second;  // another thread was first
    if (clips.size() < kMaxShared) clips.emplace(clip->name, clip);
    return clip;
}

}  // namespace mr
