/*
 * Exposes the inherited timer fields to scene data under this type's own name; the behaviour comes
 * entirely from ObjectTimers, whose lists and times are paired by position.
 */
#include "screens/timed/EnableObjectAfterDelay.h"

#include "engine/reflect/TypeRegistry.h"

namespace mr::screens {

void EnableObjectAfterDelay::describe(TypeBuilder<EnableObjectAfterDelay>& t) {
    t.field("EnableObjects", &EnableObjectAfterDelay::EnableObjects)
        .field("EnableTime", &EnableObjectAfterDelay::EnableTime)
        .field("DisableObjects", &EnableObjectAfterDelay::DisableObjects)
        .field("DisableTime", &EnableObjectAfterDelay::DisableTime)
        .field("isEnableObjectOnDisable", &EnableObjectAfterDelay::isEnableObjectOnDisable)
        .field("EnableobjectOndisable", &EnableObjectAfterDelay::EnableobjectOndisable);
}

}  // namespace mr::screens
