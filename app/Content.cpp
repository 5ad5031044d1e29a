#include "app/Content.h"

#include "game/GameComponents.h"
#include "menus/MenuComponents.h"

namespace mr::app {

void installContent(Engine& engine) {
    game::registerGameComponents(engine);
    menus::registerMenuComponents(engine);
}

}  // namespace mr::app
