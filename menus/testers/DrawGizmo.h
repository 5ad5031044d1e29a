#pragma once
// An editor marker: a solid sphere of radius `size` in `color` at the object's position, drawn only
// in the scene view of the window front end (its debug view), never in the game's picture.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/render/Gizmos.h"

namespace mr::menus {

class DrawGizmo : public Behaviour, public GizmoSource {
public:
    static void describe(TypeBuilder<DrawGizmo>& t);

    float size = 0.1f;
    // Alpha 255 on the 0..1 scale: opaque.
    Color color{1.0f, 1.0f, 1.0f, 255.0f};

    void drawGizmos(GizmoList& out) const override;
};

}  // namespace mr::menus
