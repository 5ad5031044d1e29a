#pragma once
// A small built-in animation of the object's local transform, played back and forth without end:
// enough for a pulsing button or a pointer that sweeps across a bar. The pose it starts from is
// taken when it first plays; the offset goes 0 -> +amplitude -> -amplitude -> 0 at constant speed
// over one period. Disabling the component or StopPlayback freezes the object where it is.
// On a user-interface element (an object with a RectTransform) the position clip moves the rect's
// anchoredPosition, in canvas pixels with y down, since that is what places the rect, what the
// front end draws and what its 2D collider follows; elsewhere it moves the local position.
// UiAnimationModule drives every animator once per frame, after the tweens.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace mr {

class Animator : public Component {
public:
    enum class Clip { None, PingPongScale, PingPongPosition, PingPongRotation };

    static void describe(TypeBuilder<Animator>& t);

    Clip clip = Clip::None;
    // PingPongScale: added to the local scale; PingPongPosition: added to the local position, or
    // its x and y to a RectTransform's anchoredPosition; PingPongRotation: Euler degrees turned
    // from the local rotation.
    glm::vec3 amplitude{0.0f};
    float period = 1.0f;    // seconds for one full back-and-forth
    bool unscaled = false;  // run on real time, unaffected by the time scale
    bool playing = true;

    void StopPlayback() { playing = false; }
    void Play() { playing = true; }
    float elapsed() const { return elapsed_; }

    // Advances the clip by `dt` seconds and writes the pose (module use).
    void advance(float dt);

    void OnEnable() override;

    // The offset factor at `phase` (fraction of a period): 0 -> 1 -> -1 -> 0.
    static float pingPong(float phase);

private:
    friend class UiAnimationModule;
    void captureBase();

    float elapsed_ = 0.0f;
    bool hasBase_ = false;
    bool registered_ = false;
    glm::vec3 basePosition_{0.0f};
    glm::vec2 baseAnchoredPosition_{0.0f};
    glm::vec3 baseScale_{1.0f};
    glm::quat baseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace mr
