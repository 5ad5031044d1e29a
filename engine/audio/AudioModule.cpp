/*
 * Keeps the list of sources that have voices, along with the back end, the master volume and the
 * log of plays. A source joins through track() when it starts a voice. Each frame afterRoutines()
 * advances the listed sources, then drops those that are gone or have no voices left.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace mr {

AudioModule::AudioModule() : backend_(std::make_shared<NullAudioBackend>()) {}

void AudioModule::setBackend(std::shared_ptr<AudioBackend> backend) {
    // Null is replaced by the silent back end, so backend() can dereference without a check.
    backend_ = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

void AudioModule::setMasterVolume(float volume) { masterVolume_ = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioModule::record(AudioEvent event) {
    events_.push_back(std::move(event));
    ++eventCount_;
    if (events_.size() > kEventLimit) events_.pop_front();
}

void AudioModule::track(AudioSource& source) {
    for (const auto& ref : sources_) {
        // A source listed twice would be advanced twice per frame and run at double speed.
        if (ref.get() == &source) return;
    }
    sources_.emplace_back(&source);
}

void AudioModule::afterRoutines(float /*scaledDt*/, float unscaledDt) {
    // Walking a copy keeps the loop valid if sources_ changes meanwhile; as a member, scratch_
    // keeps its capacity between frames.
    scratch_ = sources_;
    for (auto& ref : scratch_) {
        AudioSource* s = ref.get();
        if (!s) continue;
        s->advance(unscaledDt, s->engine().time().frameCount());
    }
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
        if (!s || !s->isPlaying()) continue;
        const std::string path = s->gameObject().path();
        if (const auto& m = s->mainVoice()) out.push_back({path, m->clip->name, false, m->position});
        for (const auto& v : s->oneShotVoices()) out.push_back({path, v.clip->name, true, v.position});
    }
    return out;
}

}  // namespace mr
