#pragma once
// Plays audio clips from an object: one main clip (Play/Stop/Pause) and any number of
// overlapping one-shots. Playback time runs on real frame time (unaffected by the time scale),
// starting with the frame after the call; a clip that does not loop stops at its end. Disabling
// the source or deactivating its object stops everything it plays.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace mr {

class AudioModule;

class AudioSource : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& t);
    AudioSource();

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0..1 (values outside are clamped when used)
    float pitch = 1.0f;   // playback speed, 0..3 (clamped when used)
    bool loop = false;
    bool playOnAwake = false;  // plays `clip` each time the source is enabled

    // Plays `clip` from its start, replacing the main clip if one was playing; resumes if paused.
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once at volume × volumeScale beside whatever is already playing.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    // True while the main clip or any one-shot plays and the source is not paused.
    bool isPlaying() const { return !paused_ && (main_.has_value() || !oneShots_.empty()); }
    bool isPaused() const { return paused_; }
    // Seconds into the main clip (0 when none plays).
    double time() const { return main_ ? main_->position : 0.0; }
    std::size_t oneShotsPlaying() const { return oneShots_.size(); }

    void OnEnable() override;
    void OnDisable() override;

    // Module use: moves playback on by `dt` real seconds in frame `frame`, the module's master
    // volume being `masterVolume`.
    void advance(double dt, std::int64_t frame, float masterVolume);

    struct Voice {
        std::uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // seconds
        float volumeScale = 1.0f;
        bool oneShot = false;
        std::int64_t startFrame = 0;
        float sentGain = -1.0f;  // what the back end was last told
        float sentPitch = -1.0f;
        bool sentPaused = false;
    };
    const std::optional<Voice>& mainVoice() const { return main_; }
    const std::vector<Voice>& oneShotVoices() const { return oneShots_; }

private:
    bool readyToPlay(const char* what, const AudioClip* which) const;
    Voice makeVoice(std::shared_ptr<const AudioClip> c, float volumeScale, bool oneShot);
    void endVoice(const Voice& v);
    void sync(Voice& v);
    void sync(Voice& v, float masterVolume);
    void sync(Voice& v, float masterVolume, float pitchNow);  // pitchNow: effectivePitch()
    float masterVolume() const;
    float gainOf(const Voice& v) const { return gainOf(v, masterVolume()); }
    float gainOf(const Voice& v, float masterVolume) const;
    float effectivePitch() const;

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
};

}  // namespace mr
