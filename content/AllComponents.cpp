/*
 * Passes one engine to the registration function of each layer in turn: services, ads, game and
 * menus.
 */
#include "content/AllComponents.h"

#include "ads/AdsComponents.h"
#include "game/GameComponents.h"
#include "menus/MenuComponents.h"
#include "services/ServicesComponents.h"

namespace mr::content {

void registerAllComponents(Engine& engine) {
    services::registerServicesComponents(engine);
    ads::registerAdsComponents(engine);
    game::registerGameComponents(engine);
    menus::registerMenuComponents(engine);
}

}  // namespace mr::content
