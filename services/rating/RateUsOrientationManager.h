#pragma once
// The rating dialog's root: when it is shown, it shows the variant laid out for the way the
// screen is held. Portrait (either way up) takes PortraitDialog; every other orientation takes
// LandscapeDialog. The variant not chosen is left as it is.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::services {

class RateUsOrientationManager : public Behaviour {
public:
    static void describe(TypeBuilder<RateUsOrientationManager>& t);

    WeakRef<GameObject> LandscapeDialog;
    WeakRef<GameObject> PortraitDialog;

    void OnEnable() override;
};

}  // namespace mr::services
