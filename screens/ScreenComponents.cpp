/*
 * Adds the shared screen components to an engine's type registry, under the names by which they
 * are looked up.
 */
#include "screens/ScreenComponents.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "screens/loading/Loading.h"
#include "screens/sound/soundManager.h"
#include "screens/sound/SoundToggle.h"
#include "screens/timed/EnableObjectAfterDelay.h"
#include "screens/timed/SortEnableObjectAfterDelay.h"

namespace mr::screens {

void registerScreenComponents(Engine& engine) {
    TypeRegistry& types = engine.types();
    // Loading is added first and stands for the whole group: finding it means an earlier call on
    // this engine's registry did the work.
    if (types.find("Loading")) return;  // already registered with this engine
    types.add<Loading>("Loading");
    types.add<soundManager>("soundManager");
    types.add<SoundToggle>("SoundToggle");
    types.add<EnableObjectAfterDelay>("EnableObjectAfterDelay");
    types.add<SortEnableObjectAfterDelay>("SortEnableObjectAfterDelay");
}

}  // namespace mr::screens
