/*
 * Fills the output with silence, skipping a null or empty buffer.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>

namespace mr {

void NullAudioBackend::mix(float* out, int frames, int /*sampleRate*/) {
    if (out && frames > 0) std::fill(out, out + frames, 0.0f);
}

}  // namespace mr
