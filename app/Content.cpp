#include "app/Content.h"

#include "ads/AdsComponents.h"
#include "game/GameComponents.h"
#include "menus/MenuComponents.h"
#include "screens/sound/SoundToggle.h"
#include "services/ServicesComponents.h"

namespace mr::app {

void installContent(Engine& engine) {
    services::registerServicesComponents(engine);
    ads::registerAdsComponents(engine);
    game::registerGameComponents(engine);
    menus::registerMenuComponents(engine);
    // The player's sound switch holds from the first frame on, whatever scene opens first.
    screens::SoundToggle::applyStored(engine);
}

}  // namespace mr::app
