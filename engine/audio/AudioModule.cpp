/*
 * Advances the audio sources that have voices and logs what they play. A source enters the list
 * through track() when it makes a voice. afterRoutines() then moves it on each frame and drops it
 * once it has neither a main clip nor a one-shot left, so a silent source costs nothing per frame.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace mr {

namespace {
// Room kept in each log entry's strings; a longer path or name grows that entry once.
constexpr std::size_t kNameRoom = 64;
}  // namespace

AudioModule::AudioModule() : backend_(std::make_shared<NullAudioBackend>()), ring_(kEventLimit) {
    hearOnlyOfHeld();
    for (AudioEvent& e : ring_) {
        e.source.reserve(kNameRoom);
        e.clip.reserve(kNameRoom);
    }
}

// Null installs the silent back end, so backend_ is never null and backend() can dereference it
// unchecked.
void AudioModule::setBackend(std::shared_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

// NaN is tested first because std::clamp would let it through.
void AudioModule::setMasterVolume(float volume) { masterVolume_ = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f); }

// Until the ring is full, head_ stays 0 and kept_ grows: with 3 kept, the next play takes slot 3.
// Once full, the slot at head_ is handed out again and head_ steps on, which makes that slot the
// newest. It still holds the old play, so the caller has to write every field.
AudioEvent& AudioModule::nextEntry() {
    ++eventCount_;
    if (kept_ < ring_.size()) return ring_[(head_ + kept_++) % ring_.size()];
    AudioEvent& oldest = ring_[head_];
    head_ = (head_ + 1) % ring_.size();
    return oldest;
}

void AudioModule::record(AudioEvent event) {
    AudioEvent& e = nextEntry();
    e.frame = event.frame;
    e.source.assign(event.source);
    e.clip.assign(event.clip);
    e.oneShot = event.oneShot;
    e.volume = event.volume;
}

void AudioModule::recordPlay(std::int64_t frame, const GameObject& source, const std::string& clip, bool oneShot,
                             float volume) {
    AudioEvent& e = nextEntry();
    e.frame = frame;
    source.writePath(e.source);
    e.clip.assign(clip);
    e.oneShot = oneShot;
    e.volume = volume;
}

std::vector<AudioEvent> AudioModule::events() const {
    std::vector<AudioEvent> out;
    out.reserve(kept_);
    for (std::size_t i = 0; i < kept_; ++i) out.push_back(ring_[(head_ + i) % ring_.size()]);
    return out;
}

// Runs for each new voice, so the search keeps a source listed once; listed twice, it would
// advance twice a frame.
void AudioModule::track(AudioSource& source) {
    for (const auto& ref : sources_) {
        if (ref.get() == &source) return;
    }
    sources_.emplace_back(&source);
    noteHeld(source);
}

void AudioModule::afterRoutines(float /*scaledDt*/, float unscaledDt) {
    if (sources_.empty()) return;
    scratch_.clear();
    bool gone = false;
    for (const auto& ref : sources_) {
        if (AudioSource* s = ref.get()) {
            scratch_.push_back(s);
        } else {
            gone = true;
        }
    }
    // Advancing a source touches no other one: whether it fell silent is known right after.
    bool silent = false;
    for (AudioSource* s : scratch_) {
        s->advance(unscaledDt, s->engine().time().frameCount(), masterVolume_);
        silent = silent || (!s->mainVoice() && s->oneShotVoices().empty());
    }
    // The list is rewritten only in a frame where a source has died or fallen silent. A paused
    // source still has its voices and stays.
    if (!gone && !silent) return;
    std::erase_if(sources_, [](const WeakRef<AudioSource>& ref) {
        const AudioSource* s = ref.get();
        return !s || (!s->mainVoice() && s->oneShotVoices().empty());
    });
}

void AudioModule::componentDestroyed(Component& component) {
    std::erase_if(sources_, [&](const WeakRef<AudioSource>& ref) { return ref.get() == &component; });
}

std::vector<PlayingSound> AudioModule::playing() const {
    std::vector<PlayingSound> out;
    for (const auto& ref : sources_) {
        const AudioSource* s = ref.get();
        // isPlaying() is false while paused, so a paused source's voices are left out.
        if (!s || !s->isPlaying()) continue;
        const std::string path = s->gameObject().path();
        if (const auto& m = s->mainVoice()) out.push_back({path, m->clip->name, false, m->position});
        for (const auto& v : s->oneShotVoices()) out.push_back({path, v.clip->name, true, v.position});
    }
    return out;
}

}  // namespace mr
