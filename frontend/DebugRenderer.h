#pragma once
// The debug view: colliders and trigger volumes as wire shapes, and the markers that editor-only
// components ask for (GizmoSource spheres), drawn over the scene as an editor's scene view would.
#include "frontend/GpuMesh.h"

#include "engine/render/Gizmos.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace mr {

class Engine;
class SceneRenderer;
struct LightSetup;
struct ViewSetup;

struct DebugShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::mat4 model{1.0f};  // places the unit wire shape (for a capsule: without its own size)
    float radius = 0.5f;    // capsule only
    float height = 2.0f;    // capsule only
    bool trigger = false;
};

struct DebugContents {
    std::vector<DebugShape> shapes;
    GizmoList gizmos;
    std::size_t triggers() const;
};

// What the debug view shows for the engine's current state.
DebugContents collectDebugContents(const Engine& engine);

class DebugRenderer {
public:
    DebugRenderer();
    void draw(SceneRenderer& scene, const ViewSetup& view, const LightSetup& light, const DebugContents& contents);

private:
    const GpuMesh& capsule(float radius, float height);

    GpuMesh box_;
    GpuMesh sphere_;
    std::map<std::pair<float, float>, std::unique_ptr<GpuMesh>> capsules_;  // by radius and height
};

}  // namespace mr
