#include "engine/modules/StandardModules.h"

#include "engine/core/Engine.h"
#include "engine/modules/TweenModule.h"
#include "engine/physics/InstallPhysics.h"
#include "engine/ui/InstallUiAudioInput.h"

namespace mr {

void installStandardModules(Engine& engine) {
    // Where each runs in the frame is the frame table's to say (engine/core/FrameTable.h).
    installPhysics(engine);
    engine.addModule(std::make_unique<TweenModule>());
    installUiAudioInput(engine);
}

}  // namespace mr
