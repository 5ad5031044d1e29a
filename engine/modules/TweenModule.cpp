/*
 * Gives tween code its way into the engine's module; tweensOf() adds the module when none is found
 * yet.
 */
#include "engine/modules/TweenModule.h"

#include "engine/core/Engine.h"

namespace mr {

void noteTweenOwner(const Component& owner) noexcept { TweenModule::noteOwner(owner); }

TweenStore& tweensOf(Engine& engine) {
    if (TweenModule* module = engine.findModule<TweenModule>()) return module->store();
    return engine.addModule(std::make_unique<TweenModule>()).store();
}

}  // namespace mr
