/*
 * Makes the engine ready for interface, audio and drawing components: it first registers each
 * component type under a fixed name, then adds the modules, handing over ownership of each.
 */
#include "engine/ui/InstallUiAudioInput.h"

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimationModule.h"

namespace mr {

void installUiAudioInput(Engine& engine) {
    TypeRegistry& types = engine.types();
    types.add<RectTransform>("RectTransform");
    types.add<Canvas>("Canvas");
    types.add<Image>("Image");
    types.add<Text>("Text");
    types.add<Button>("Button");
    types.add<Animator>("Animator");
    types.add<AudioSource>("AudioSource");
    types.add<MeshRenderer>("MeshRenderer");
    types.add<Camera>("Camera");
    types.add<Light>("Light");

    engine.addModule(std::make_unique<Input>(engine));
    // Animator::OnEnable looks this module up through the engine and does nothing if there is
    // none, so an animator enabled earlier would not be tracked by that call.
    engine.addModule(std::make_unique<UiAnimationModule>());
    engine.addModule(std::make_unique<AudioModule>());
}

}  // namespace mr
