#include "app/Content.h"

#include "content/AllComponents.h"
#include "screens/sound/SoundToggle.h"

namespace mr::app {

void installContent(Engine& engine) {
    content::registerAllComponents(engine);
    // The player's sound switch holds from the first frame on, whatever scene opens first.
    screens::SoundToggle::applyStored(engine);
}

}  // namespace mr::app
