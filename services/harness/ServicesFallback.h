#pragma once
// Lets a sample scene be the first scene of a run. The scene carries its own services object,
// inactive; when the scene loads and no services facade is running yet (the run did not start on
// the splash scene), this shows that object, whose facade then becomes the single instance and
// survives later loads. When a facade is already running, the scene's own copy stays inactive for
// good: its facade and managers never wake, poll or load, so only one services object ever acts.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::services {

class ServicesFallback : public Behaviour {
public:
    static void describe(TypeBuilder<ServicesFallback>& t);

    WeakRef<GameObject> services;  // the scene's own services object, inactive in the scene

    void Awake() override;
};

}  // namespace mr::services
