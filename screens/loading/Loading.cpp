/*
 * Moves the bar one step per Update until it reaches kThreshold, then requests the scene. is_fill
 * separates the two phases: Update steps the bar only while it is false, and resetBar clears it to
 * start over. Without a bar image no step is taken, so no scene is requested either.
 */
#include "screens/loading/Loading.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "screens/loading/ServicesStart.h"

#include <algorithm>
#include <string>

namespace mr::screens {

void Loading::describe(TypeBuilder<Loading>& t) {
    t.field("SceneIndex", &Loading::SceneIndex)
        .field("fillbar", &Loading::fillbar)
        .required()
        .field("is_fill", &Loading::is_fill)
        .field("speed", &Loading::speed)
        .field("isInilizationofads", &Loading::isInilizationofads)
        .handler("Inilization", &Loading::Inilization)
        .handler("fillbarme", &Loading::fillbarme);
}

void Loading::Awake() {
    if (!isInilizationofads) resetBar();
}

void Loading::OnEnable() {
    // This branch skips resetBar, so is_fill keeps its value as well as the bar its fill.
    if (isInilizationofads) {
        Invoke("Inilization", 0.2f);
        return;
    }
    resetBar();
}

void Loading::Update() {
    if (!is_fill) fillbarme();
}

void Loading::Inilization() { startServices(engine()); }

void Loading::fillbarme() {
    Image* bar = fillbar.get();
    if (!bar) {
        reportMissingBar();
        return;
    }
    const float f = bar->fillAmount();
    // The clamp keeps a long frame from overshooting kTarget. With speed 2 and a 0.1 s frame, t is
    // 0.2, so an empty bar goes to 0.22, then 0.396.
    const float t = std::clamp(engine().time().unscaledDeltaTime() * speed, 0.0f, 1.0f);
    bar->setFillAmount(f + (kTarget - f) * t);
    if (static_cast<double>(bar->fillAmount()) < kThreshold) return;
    // Set before the load, so a failed request is logged once instead of being repeated every
    // frame.
    is_fill = true;
    if (!engine().scenes().LoadScene(SceneIndex)) {
        log().error("Loading on '" + gameObject().path() + "': there is no scene with build index " +
                    std::to_string(SceneIndex) + " to open");
    }
}

void Loading::resetBar() {
    is_fill = false;
    if (Image* bar = fillbar.get()) {
        bar->setFillAmount(0.0f);
    } else {
        reportMissingBar();
    }
}

void Loading::reportMissingBar() {
    if (reportedMissingBar_) return;
    reportedMissingBar_ = true;
    log().error("Loading on '" + gameObject().path() + "': field 'fillbar' names no image; the bar can't fill and no scene opens");
}

}  // namespace mr::screens
