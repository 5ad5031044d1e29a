/*
 * Turns a caught hook failure into one error line, sent through the component's own log and naming
 * the component's type, its object's path and the hook.
 */
#include "engine/core/HookGuard.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <string>

namespace mr {

void reportHookFailure(const Component& component, std::string_view hook, std::string_view what) {
    component.log().error(std::string(component.typeName()) + " on '" + component.gameObject().path() + "': " +
                          std::string(hook) + " threw: " + std::string(what) + "; the frame goes on");
}

}  // namespace mr
