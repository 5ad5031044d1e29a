/*
 * Adds one sphere to the list it is given, centred on the object's position at the time of the
 * call.
 */
#include "menus/testers/DrawGizmo.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace mr::menus {

void DrawGizmo::describe(TypeBuilder<DrawGizmo>& t) { t.field("size", &DrawGizmo::size).field("color", &DrawGizmo::color); }

void DrawGizmo::drawGizmos(GizmoList& out) const { out.sphere(transform().position(), size, color); }

}  // namespace mr::menus
