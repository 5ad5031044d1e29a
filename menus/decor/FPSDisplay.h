#pragma once
// Shows the frame rate as "FPS: <whole number>", from an exponential average (factor 0.1) of the
// real frame time.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Text.h"

#include <string>

namespace mr::menus {

class FPSDisplay : public Behaviour {
public:
    static void describe(TypeBuilder<FPSDisplay>& t);

    static constexpr float kSmoothing = 0.1f;

    WeakRef<Text> fpsText;  // optional
    float deltaTime = 0.0f;  // smoothed frame time

    void Update() override;

    // "FPS: " and the rate for a smoothed frame time, to the nearest whole number (halves away
    // from zero); empty while there is no rate to show (no frame time measured yet).
    static std::string format(float smoothedDeltaTime);
};

}  // namespace mr::menus
