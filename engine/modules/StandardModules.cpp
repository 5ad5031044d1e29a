#include "engine/modules/StandardModules.h"

#include "engine/core/Engine.h"
#include "engine/modules/TweenModule.h"
#include "engine/physics/InstallPhysics.h"
#include "engine/ui/InstallUiAudioInput.h"

namespace mr {

void installStandardModules(Engine& engine) {
    // 3D and 2D physics: their fixed steps run the trigger callbacks.
    installPhysics(engine);
    engine.addModule(std::make_unique<TweenModule>());
    // Input, animators, audio. Keep this after the tweens: animators follow tweens each frame.
    installUiAudioInput(engine);
}

}  // namespace mr
