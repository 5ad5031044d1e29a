#pragma once
// Draws the 3D scene the engine holds: every active mesh renderer's primitive in its colour, lit
// by the first active directional light (a default one from above when the scene has none), seen
// from the first active camera, over the camera's background colour. Without a camera only the
// clear colour is drawn.
#include "frontend/GpuMesh.h"
#include "frontend/ShaderProgram.h"

#include "engine/core/Color.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <optional>
#include <vector>

namespace mr {

class Camera;
class Engine;
class Log;

struct ViewSetup {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasCamera = false;
};

struct LightSetup {
    glm::vec3 direction{0.3f, -1.0f, 0.5f};  // the way the light travels
    glm::vec3 color{1.0f};
};

// The view of the first active, enabled camera for a target of `aspect` (width / height).
ViewSetup findView(const Engine& engine, float aspect);
LightSetup findLight(const Engine& engine);

// Object colours and lighting share one simple model: ambient plus diffuse.
class SceneRenderer {
public:
    explicit SceneRenderer(Log& log);
    bool ready() const { return ready_; }

    // Clears the bound framebuffer and draws the scene's meshes; returns the view it used.
    ViewSetup draw(const Engine& engine, glm::ivec2 pixelSize);

    // Shared with the debug view: sets the camera, the light and the drawing state.
    void beginPass(const ViewSetup& view, const LightSetup& light) const;
    // Draws a copy of `mesh` per instance, lit, or in plain colour when `unlit` (lines).
    void drawBatch(const GpuMesh& mesh, const std::vector<MeshInstance>& instances, bool unlit);
    const GpuMesh& sphere() const { return meshes_[0][2]; }

    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

private:
    struct Uniforms {
        GLint viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, unlit = -1;
    };
    struct Range {
        const GpuMesh* mesh;
        std::size_t first;
        std::size_t count;
    };
    void upload(const std::vector<MeshInstance>& instances);
    const GpuMesh& meshFor(std::size_t slot) const;

    ShaderProgram program_;
    Uniforms u_;
    static constexpr std::size_t kPrimitives = 5;
    static constexpr std::size_t kDetailLevels = 3;
    // By level of detail (full, medium, coarse), each in the order of MeshRenderer::Primitive:
    // copies that cover few pixels get fewer vertices, which is what a software rasteriser pays for.
    std::array<std::array<GpuMesh, kPrimitives>, kDetailLevels> meshes_;
    GLuint instanceBuffer_ = 0;
    bool bufferSized_ = false;
    std::size_t bufferBytes_ = 0;
    struct OpaqueCopy {
        float depth;  // of the copy's parent along the view direction: each slot goes near to far
        MeshInstance instance;
    };
    // Reused from frame to frame, by slot (level * kPrimitives + primitive).
    std::array<std::vector<OpaqueCopy>, kPrimitives * kDetailLevels> opaque_;
    std::vector<MeshInstance> frame_;
    std::vector<Range> ranges_;
    bool ready_ = false;
};

}  // namespace mr
