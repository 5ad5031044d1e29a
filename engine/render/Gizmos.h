#pragma once
// Scene markers that editor-only components ask for. They are never part of the game's picture:
// the window front end draws them only in its debug view (F1), as an editor's scene view would.
// A component that wants markers also derives from GizmoSource and adds them when asked.
#include "engine/core/Color.h"

#include <glm/vec3.hpp>

#include <vector>

namespace mr {

// A solid sphere in world space.
struct GizmoSphere {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    Color color;
};

struct GizmoList {
    std::vector<GizmoSphere> spheres;
    void sphere(const glm::vec3& center, float radius, const Color& color) { spheres.push_back({center, radius, color}); }
};

class GizmoSource {
public:
    virtual ~GizmoSource() = default;
    // Called only while the object is active and the component enabled.
    virtual void drawGizmos(GizmoList& out) const = 0;
};

}  // namespace mr
