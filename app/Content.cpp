#include "app/Content.h"

#include "ads/AdsComponents.h"
#include "app/DemoScene.h"
#include "game/GameComponents.h"
#include "menus/MenuComponents.h"
#include "services/ServicesComponents.h"

namespace mr::app {

void installContent(Engine& engine) {
    installDemo(engine);
    services::registerServicesComponents(engine);
    ads::registerAdsComponents(engine);
    game::registerGameComponents(engine);
    menus::registerMenuComponents(engine);
}

}  // namespace mr::app
