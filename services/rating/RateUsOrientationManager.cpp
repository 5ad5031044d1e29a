#include "services/rating/RateUsOrientationManager.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr::services {

void RateUsOrientationManager::describe(TypeBuilder<RateUsOrientationManager>& t) {
    t.field("LandscapeDialog", &RateUsOrientationManager::LandscapeDialog)
        .field("PortraitDialog", &RateUsOrientationManager::PortraitDialog);
}

void RateUsOrientationManager::OnEnable() {
    const ScreenOrientation o = engine().screen().orientation;
    const bool portrait = o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
    // A variant missing from the scene is skipped: the dialog then shows nothing for that way up.
    if (GameObject* variant = portrait ? PortraitDialog.get() : LandscapeDialog.get()) variant->SetActive(true);
}

}  // namespace mr::services
