#pragma once
// Moves its object at constant speed from one marker to the other, in game time, and leaves it
// on the end marker.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::menus {

class LerpTest : public Behaviour {
public:
    static void describe(TypeBuilder<LerpTest>& t);

    WeakRef<GameObject> startMarker;
    WeakRef<GameObject> endMarker;
    float speed = 1.0f;  // distance units per second
    float startTime = 0.0f;
    float journeyLength = 0.0f;

    void Start() override;
    void Update() override;
};

}  // namespace mr::menus
