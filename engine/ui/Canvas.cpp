/*
 * Exposes the canvas's sorting order to the type registry.
 */
#include "engine/ui/Canvas.h"

#include "engine/reflect/TypeRegistry.h"

namespace mr {

void Canvas::describe(TypeBuilder<Canvas>& t) { t.field("sortOrder", &Canvas::sortOrder); }

}  // namespace mr
