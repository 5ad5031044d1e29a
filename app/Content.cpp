#include "app/Content.h"

#include "game/GameComponents.h"
#include "menus/MenuComponents.h"
#include "services/ServicesComponents.h"

namespace mr::app {

void installContent(Engine& engine) {
    services::registerServicesComponents(engine);
    game::registerGameComponents(engine);
    menus::registerMenuComponents(engine);
}

}  // namespace mr::app
