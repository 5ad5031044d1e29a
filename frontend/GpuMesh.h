#pragma once
// Mesh data uploaded to the GPU (triangles with positions and normals, or line segments), drawn
// many times in one call: each copy takes its placement and colour from an instance buffer.
#include "frontend/PrimitiveMeshes.h"

#include "engine/core/Color.h"

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include <cstddef>

namespace mr {

// One drawn copy of a mesh: where it goes and its colour (with the normals' matrix precomputed,
// which a software vertex stage would otherwise pay for per vertex).
// A colour with every channel held to 0..1, as the shaders take it.
glm::vec4 clampedColor(const Color& c);

struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec3 normal0{1, 0, 0};
    glm::vec3 normal1{0, 1, 0};
    glm::vec3 normal2{0, 0, 1};
    glm::vec4 color{1.0f};

    static MeshInstance of(const glm::mat4& model, const Color& color);
};

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void upload(const MeshData& mesh);
    // Lines get a zero normal; the line shader ignores it.
    void upload(const LineList& lines);
    // Draws `count` copies whose MeshInstance records start `offset` bytes into `instances`.
    void drawInstances(GLuint instances, std::size_t offset, GLsizei count) const;

private:
    void release();
    void createVertexArray(const MeshVertex* vertices, std::size_t vertexCount);

    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    GLsizei count_ = 0;
    GLenum mode_ = GL_TRIANGLES;
};

}  // namespace mr
