#pragma once
// A loading screen: a bar that fills in real time and, once it passes nine tenths, opens the scene
// with build index SceneIndex in place of the current one. The app's first loader
// (isInilizationofads) also starts the services layer 0.2 s after it is enabled and keeps the
// fill its bar has in the scene; every other loader starts from an empty bar each time it is shown.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Image.h"

#include <cstdint>

namespace mr::screens {

class Loading : public Behaviour {
public:
    static void describe(TypeBuilder<Loading>& t);

    // The fill fraction at which the scene load is requested.
    static constexpr double kThreshold = 0.9;
    // What the bar heads for: beyond full, so it passes the threshold in finite time.
    static constexpr float kTarget = 1.1f;

    std::int32_t SceneIndex = 0;
    WeakRef<Image> fillbar;
    bool is_fill = false;  // the load has been requested; the bar no longer moves
    float speed = 2.0f;
    bool isInilizationofads = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Starts the services layer (called by name after the delay).
    void Inilization();
    // One step of the bar.
    void fillbarme();

private:
    void resetBar();
    // Logs, once per component, that the bar is missing.
    void reportMissingBar();

    bool reportedMissingBar_ = false;
};

}  // namespace mr::screens
