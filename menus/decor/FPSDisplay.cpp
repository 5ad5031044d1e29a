#include "menus/decor/FPSDisplay.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>

namespace mr::menus {

void FPSDisplay::describe(TypeBuilder<FPSDisplay>& t) {
    t.field("fpsText", &FPSDisplay::fpsText).field("deltaTime", &FPSDisplay::deltaTime);
}

void FPSDisplay::Update() {
    deltaTime += (engine().time().unscaledDeltaTime() - deltaTime) * kSmoothing;
    Text* text = fpsText.get();
    if (!text) return;
    const std::string shown = format(deltaTime);
    if (!shown.empty()) text->setText(shown);
}

std::string FPSDisplay::format(float smoothedDeltaTime) {
    const double rate = 1.0 / static_cast<double>(smoothedDeltaTime);
    // A zero average (no frame time yet) has no finite rate; one too large for an integer
    // can't be a real frame rate either.
    if (!std::isfinite(rate) || rate < 0.0 || rate > 1e15) return {};
    return "FPS: " + std::to_string(std::llround(rate));
}

}  // namespace mr::menus
