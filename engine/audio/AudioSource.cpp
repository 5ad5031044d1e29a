/*
 * Turns play calls into voices, each a record here paired by id with a voice in the back end.
 * makeVoice() starts the pair, sync() passes on changed gain, pitch or pause, and endVoice() stops
 * the back end's half. The position is counted here, in advance(), which the audio module calls
 * each frame and which decides when a clip has ended. Without an audio module a voice keeps id 0
 * and nothing is sent.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace mr {
namespace {

float clampOr(float v, float lo, float hi, float fallback) { return std::isnan(v) ? fallback : std::clamp(v, lo, hi); }

// Within half a sample of its end a clip has ended: float frame times never add up exactly.
bool reachedEnd(double position, const AudioClip& clip) {
    // A 0.1 s clip at 44100 Hz ends from about 0.09999 s on. A clip with no samples has length 0,
    // so it has ended at position 0. The max avoids dividing by a zero rate.
    return position >= clip.lengthSeconds() - 0.5 / std::max(clip.sampleRate, 1);
}

}  // namespace

// Callers ask this before changing anything, so a refused Play leaves the current clip sounding.
bool AudioSource::readyToPlay(const char* what, const AudioClip* which) const {
    if (!which) {
        log().warning(std::string(what) + " on '" + gameObject().path() + "' has no audio clip to play");
        return false;
    }
    if (!isActiveAndEnabled()) {
        log().warning(std::string(what) + " ignored: the audio source on '" + gameObject().path() + "' is disabled or inactive");
        return false;
    }
    return true;
}

namespace {
// One-shots sounding at once on one source, with room made when it is created: a race's sounds
// then take nothing from the heap.
constexpr std::size_t kOneShotRoom = 4;
}  // namespace

AudioSource::AudioSource() { oneShots_.reserve(kOneShotRoom); }

// Pitch 0 holds a voice where it is without ending it; NaN counts as normal speed.
float AudioSource::effectivePitch() const { return clampOr(pitch, 0.0f, 3.0f, 1.0f); }

float AudioSource::masterVolume() const {
    const AudioModule* module = engine().findModule<AudioModule>();
    return module ? module->masterVolume() : 1.0f;
}

// Volume 0.5 and scale 0.5 under master 1 give 0.25. A scale of 2 counts as 1, and NaN in either
// makes the voice silent.
float AudioSource::gainOf(const Voice& v, float master) const {
    return clampOr(volume, 0.0f, 1.0f, 0.0f) * clampOr(v.volumeScale, 0.0f, 1.0f, 0.0f) * master;
}

AudioSource::Voice AudioSource::makeVoice(std::shared_ptr<const AudioClip> c, float volumeScale, bool oneShot) {
    Voice v;
    v.clip = std::move(c);
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    // advance() compares this with its own frame, so a voice does not move in the frame it was
    // started.
    v.startFrame = engine().time().frameCount();
    if (auto* module = engine().findModule<AudioModule>()) {
        v.id = module->nextVoiceId();
        // Filled in before the start so that the next sync() sends nothing unless a value has
        // changed since.
        v.sentGain = gainOf(v);
        v.sentPitch = effectivePitch();
        v.sentPaused = paused_;
        module->backend().start({v.id, v.clip, v.sentGain, v.sentPitch, oneShot ? false : loop});
        // start() is given no pause state, so a one-shot added to a paused source is paused by a
        // second call.
        if (paused_) module->backend().update(v.id, v.sentGain, v.sentPitch, true);
        module->recordPlay(v.startFrame, gameObject(), v.clip->name, oneShot, v.sentGain);
        module->track(*this);
    }
    return v;
}

void AudioSource::endVoice(const Voice& v) {
    if (v.id == 0) return;
    if (auto* module = engine().findModule<AudioModule>()) module->backend().stop(v.id);
}

void AudioSource::sync(Voice& v) { sync(v, masterVolume()); }

void AudioSource::sync(Voice& v, float master) { sync(v, master, effectivePitch()); }

void AudioSource::sync(Voice& v, float master, float p) {
    const float g = gainOf(v, master);
    // Runs for each voice every unpaused frame; the comparison keeps unchanged values from
    // reaching the back end.
    if (v.id == 0 || (g == v.sentGain && p == v.sentPitch && paused_ == v.sentPaused)) return;
    v.sentGain = g;
    v.sentPitch = p;
    v.sentPaused = paused_;
    if (auto* module = engine().findModule<AudioModule>()) module->backend().update(v.id, g, p, paused_);
}

void AudioSource::Play() {
    if (!readyToPlay("Play", clip.get())) return;
    if (main_) endVoice(*main_);
    main_.reset();
    // Cleared before makeVoice(), which copies the flag into the new voice. The flag covers the
    // whole source, so paused one-shots resume too and have to be synced.
    paused_ = false;
    for (auto& v : oneShots_) sync(v);
    main_ = makeVoice(clip, 1.0f, false);
}

void AudioSource::Stop() {
    // The back end is told first, because the ids it needs go with the records cleared below.
    if (main_) endVoice(*main_);
    for (const auto& v : oneShots_) endVoice(v);
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    paused_ = true;
    if (main_) sync(*main_);
    for (auto& v : oneShots_) sync(v);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (main_) sync(*main_);
    for (auto& v : oneShots_) sync(v);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!readyToPlay("PlayOneShot", oneShot.get())) return;
    oneShots_.push_back(makeVoice(std::move(oneShot), volumeScale, true));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::advance(double dt, std::int64_t frame, float master) {
    // Volume or pitch changed during a pause is not sent from here; the sync in UnPause() delivers
    // it.
    if (paused_) return;
    const float pitchNow = effectivePitch();
    const double step = dt * pitchNow;
    // Returns false once the voice has ended.
    auto move = [&](Voice& v, bool loops) {
        if (v.startFrame != frame) v.position += step;
        if (!reachedEnd(v.position, *v.clip)) return true;
        const double length = v.clip->lengthSeconds();
        // A 0.5 s loop at 0.51 s goes on from 0.01 s, keeping the overshoot so the loop does not
        // drift. A length of 0 must not reach fmod, which would give NaN, so an empty looping clip
        // ends instead.
        if (loops && length > 0.0) {
            v.position = std::fmod(v.position, length);
            if (reachedEnd(v.position, *v.clip)) v.position = 0.0;  // just short of the end is the end
            return true;
        }
        endVoice(v);
        return false;
    };
    if (main_ && !move(*main_, loop)) main_.reset();
    if (!oneShots_.empty()) std::erase_if(oneShots_, [&](Voice& v) { return !move(v, false); });
    // The public volume and pitch fields are written without a setter, so changes to them are
    // picked up here.
    if (main_) sync(*main_, master, pitchNow);
    for (auto& v : oneShots_) sync(v, master, pitchNow);
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field(audioClipField("clip", &AudioSource::clip))
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
    // Handlers can be called by name, for example through Component::Invoke.
    t.handler("Play", &AudioSource::Play);
    t.handler("Stop", &AudioSource::Stop);
    t.handler("Pause", &AudioSource::Pause);
    t.handler("UnPause", &AudioSource::UnPause);
}

}  // namespace mr
