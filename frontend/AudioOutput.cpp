/*
 * Connects the engine's audio module to an SDL device: the constructor starts SDL audio, opens a
 * device, installs a mixer as the module's back end and hands it the voices already sounding. From
 * then on SDL's audio thread calls fill, which pulls samples from that mixer through the pointer
 * given as userdata. The destructor undoes the steps that audioStarted_ and device_ record.
 */
#include "frontend/AudioOutput.h"

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixingAudioBackend.h"
#include "engine/core/Engine.h"

#include <algorithm>

#include <SDL.h>

#include <string>

namespace mr {

AudioOutput::AudioOutput(Engine& engine) : module_(engine.findModule<AudioModule>()) {
    Log& log = engine.log();
    if (!module_) {
        log.warning("render: the engine has no audio module; playing without sound");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.warning(std::string("render: no audio (") + SDL_GetError() + "); playing without sound");
        return;
    }
    audioStarted_ = true;
    mixer_ = std::make_shared<MixingAudioBackend>();
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &AudioOutput::fill;
    want.userdata = mixer_.get();
    SDL_AudioSpec have{};
    // The last 0 allows no format changes, so SDL converts for the hardware and fill can count on
    // mono floats at kSampleRate. The device opens paused: no callback runs before the hand-over
    // below is done.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log.warning(std::string("render: no audio device opened (") + SDL_GetError() + "); playing without sound");
        mixer_.reset();
        return;
    }
    previous_ = module_->sharedBackend();
    module_->setBackend(mixer_);
    adoptPlayingVoices(engine);
    SDL_PauseAudioDevice(device_, 0);
    log.info(std::string("render: sound on ") + SDL_GetCurrentAudioDriver() + " at " + std::to_string(have.freq) + " Hz");
}

AudioOutput::~AudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        if (module_) module_->setBackend(previous_);
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::adoptPlayingVoices(Engine& engine) {
    for (const AudioSource* source : engine.FindObjectsOfType<AudioSource>()) {
        const float pitch = std::clamp(source->pitch, 0.0f, 3.0f);
        auto adopt = [&](const AudioSource::Voice& v) {
            if (v.id == 0 || !v.clip) return;
            // Volume 0.5 with a voice scale of 0.5 gives a gain of 0.25.
            const float gain = std::clamp(source->volume, 0.0f, 1.0f) * std::clamp(v.volumeScale, 0.0f, 1.0f);
            // The voice keeps its id, by which the update below reaches it. One-shots do not loop,
            // even on a looping source.
            mixer_->start({v.id, v.clip, gain, pitch, !v.oneShot && source->loop});
            if (source->isPaused()) mixer_->update(v.id, gain, pitch, true);
        };
        if (source->mainVoice()) adopt(*source->mainVoice());
        for (const AudioSource::Voice& v : source->oneShotVoices()) adopt(v);
    }
}

void AudioOutput::fill(void* self, unsigned char* stream, int bytes) {
    auto* mixer = static_cast<MixingAudioBackend*>(self);
    // With one channel, 4096 bytes are 1024 samples.
    mixer->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)), kSampleRate);
}

}  // namespace mr
