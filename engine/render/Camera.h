#pragma once
// The view the front end draws the scene from: the object's position, looking along its forward
// axis (+Z), with a vertical field of view. The background colour fills what no mesh covers.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr {

class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& t);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor{0.49f, 0.70f, 0.92f, 1.0f};  // sky blue
};

}  // namespace mr
