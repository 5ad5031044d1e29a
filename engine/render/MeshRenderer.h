#pragma once
// Draws a unit primitive in the object's local space (its transform places, turns and scales it):
// Box 1 x 1 x 1 centred on the origin; Cylinder radius 0.5, height 1 along Y, centred; Sphere
// diameter 1; Plane 1 x 1 in XZ facing +Y; Capsule radius 0.5, height 2 along Y, centred.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr {

class MeshRenderer : public Component {
public:
    enum class Primitive { Box, Cylinder, Sphere, Plane, Capsule };

    static void describe(TypeBuilder<MeshRenderer>& t);

    Primitive primitive = Primitive::Box;
    Color color;
    bool castShadows = true;  // kept for scene data; the front end draws no shadows yet
};

}  // namespace mr
