/*
 * Moves an object along a triangle wave around a base pose. OnEnable hands the component to
 * UiAnimationModule, and advance turns the elapsed time into an offset. Each pose is computed from
 * the captured base, not from the previous frame, so rounding errors don't build up in the
 * transform.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAnimationModule.h"

#include <cmath>

namespace mr {

float Animator::pingPong(float phase) {
    const float p = phase - std::floor(phase);
    if (p < 0.25f) return 4.0f * p;
    if (p < 0.75f) return 2.0f - 4.0f * p;
    return 4.0f * p - 4.0f;
}

void Animator::captureBase() {
    basePosition_ = transform().localPosition();
    if (const auto* rect = GetComponent<RectTransform>()) baseAnchoredPosition_ = rect->anchoredPosition;
    baseScale_ = transform().localScale();
    baseRotation_ = transform().localRotation();
    hasBase_ = true;
}

void Animator::advance(float dt) {
    if (!playing || clip == Clip::None) return;
    // Comes before the period check, so the base is taken even while a bad period holds the pose.
    if (!hasBase_) captureBase();
    // Written as a negated comparison so that a NaN period is rejected too.
    if (!(period > 0.0f) || !std::isfinite(dt)) return;  // a zero or broken period holds the pose
    // Kept within one period so that long runs keep their precision.
    elapsed_ = std::fmod(elapsed_ + dt, period);
    // With period 2, elapsed 1.9 and dt 0.2, the time wraps to 0.1: phase 0.05, factor 0.2.
    const glm::vec3 offset = amplitude * pingPong(elapsed_ / period);
    Transform& t = transform();
    switch (clip) {
    case Clip::PingPongScale: t.setLocalScale(baseScale_ + offset); break;
    case Clip::PingPongPosition:
        if (auto* rect = GetComponent<RectTransform>()) {
            rect->anchoredPosition = baseAnchoredPosition_ + glm::vec2(offset);
        } else {
            t.setLocalPosition(basePosition_ + offset);
        }
        break;
    // The offset is on the right, so it turns about the object's own axes as the base rotation
    // left them.
    case Clip::PingPongRotation: t.setLocalRotation(baseRotation_ * quatFromEulerDegrees(offset)); break;
    case Clip::None: break;
    }
}

void Animator::OnEnable() {
    if (auto* module = engine().findModule<UiAnimationModule>()) module->track(*this);
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("clip", &Animator::clip,
            {{"None", Clip::None},
             {"PingPongScale", Clip::PingPongScale},
             {"PingPongPosition", Clip::PingPongPosition},
             {"PingPongRotation", Clip::PingPongRotation}})
        .field("amplitude", &Animator::amplitude)
        .field("period", &Animator::period)
        .field("unscaled", &Animator::unscaled)
        .field("playing", &Animator::playing);
    t.handler("StopPlayback", &Animator::StopPlayback);
    t.handler("Play", &Animator::Play);
}

}  // namespace mr
