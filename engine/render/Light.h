#pragma once
// A directional light shining along the object's forward axis.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <glm/vec3.hpp>

namespace mr {

class Light : public Component {
public:
    static void describe(TypeBuilder<Light>& t);

    Color color;
    float intensity = 1.0f;

    // The way the light travels, in world space.
    glm::vec3 direction() const;
};

}  // namespace mr
