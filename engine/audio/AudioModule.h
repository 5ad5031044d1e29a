#pragma once
// Moves the audio sources' playback on once per frame (real frame time), hands their voices to a
// back end, and keeps a log of every play so tests and the automation driver can see what sounded.
#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineModule.h"
#include "engine/core/WeakRef.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mr {

class AudioSource;
class GameObject;

struct AudioEvent {
    std::int64_t frame = 0;  // frame count when the play was asked for
    std::string source;      // object path of the source
    std::string clip;        // clip name
    bool oneShot = false;
    float volume = 1.0f;     // the gain it plays at
};

struct PlayingSound {
    std::string source;
    std::string clip;
    bool oneShot = false;
    double position = 0.0;  // seconds
};

class AudioModule final : public EngineModule {
public:
    std::string_view name() const override { return "audio"; }
    // Plays are kept up to this many; older ones are dropped (eventCount() still counts them).
    // A race plays a few dozen sounds, so the log is full within the first levels of a long
    // session and the heap stays flat after that; tools read the newest plays only.
    static constexpr std::size_t kEventLimit = 1000;

    AudioModule();

    void setBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    const std::shared_ptr<AudioBackend>& sharedBackend() const { return backend_; }

    std::vector<AudioEvent> events() const;  // oldest first
    std::size_t eventCount() const { return eventCount_; }
    // Everything sounding now, source by source.
    std::vector<PlayingSound> playing() const;

    // Scales every source's gain: 0 mutes the game (the player's sound switch), 1 leaves it as is.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);

    void afterRoutines(float scaledDt, float unscaledDt) override;
    void componentDestroyed(Component& component) override;

    // AudioSource use.
    std::uint64_t nextVoiceId() { return nextVoice_++; }
    void record(AudioEvent event);
    // The same, written into the log's next entry in place: a play while racing allocates nothing.
    void recordPlay(std::int64_t frame, const GameObject& source, const std::string& clip, bool oneShot, float volume);
    void track(AudioSource& source);

private:
    std::shared_ptr<AudioBackend> backend_;
    AudioEvent& nextEntry();

    // A ring of kEventLimit entries made at start, each with room for a usual path and clip name,
    // overwritten in place once full: plays reuse its strings' buffers.
    std::vector<AudioEvent> ring_;
    std::size_t head_ = 0;  // where the oldest kept entry is
    std::size_t kept_ = 0;
    std::size_t eventCount_ = 0;
    std::uint64_t nextVoice_ = 1;
    float masterVolume_ = 1.0f;
    std::vector<WeakRef<AudioSource>> sources_;
    // What this frame advances: sources_ as it stood (a source is dropped from sources_ when it
    // is destroyed, so each is alive here, and nothing an advance does destroys one).
    std::vector<AudioSource*> scratch_;
};

}  // namespace mr
