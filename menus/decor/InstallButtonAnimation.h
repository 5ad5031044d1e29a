#pragma once
// A pulse of a button's size: a fixed step of 0.01 per frame, turning below 0.9 and above 1.0,
// so the size swings between about 0.89 and 1.01 and never settles.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::menus {

class InstallButtonAnimation : public Behaviour {
public:
    static void describe(TypeBuilder<InstallButtonAnimation>& t);

    static constexpr float kStep = 0.01f;
    static constexpr float kLargest = 1.0f;
    static constexpr float kSmallest = 0.9f;

    float scale = 1.0f;
    bool tempFlag = false;  // growing

    void Update() override;
    // Starts over from full size the next time it runs.
    void OnDisable() override { scale = 1.0f; }
};

}  // namespace mr::menus
