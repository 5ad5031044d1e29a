#include "engine/modules/StandardModules.h"

#include "engine/core/Engine.h"
#include "engine/ui/InstallUiAudioInput.h"

namespace mr {

void installStandardModules(Engine& engine) {
    (void)engine;
    // Input, animators, audio. Keep this after the tweens: animators follow tweens each frame.
    installUiAudioInput(engine);
}

}  // namespace mr
