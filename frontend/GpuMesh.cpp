/*
 * Puts a triangle mesh or a line list into GL buffers and draws many copies of it with one
 * instanced call. Both uploads free what the object held before, then share one routine that sets
 * up the vertex array and the per-vertex attributes. The per-copy attributes are only switched on
 * there; each draw points them at the caller's instance buffer, since the buffer and the offset
 * may differ from call to call. Uploading and drawing need a current GL context, and so does
 * destroying a mesh that was uploaded.
 */
#include "frontend/GpuMesh.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>

#include <vector>

namespace mr {

namespace {

// Attribute locations, as the scene shader declares them.
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kModel = 2;        // four columns: 2..5
constexpr GLuint kNormalMatrix = 6;  // three columns: 6..8
constexpr GLuint kColor = 9;

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

glm::vec4 clampedColor(const Color& c) {
    return glm::clamp(glm::vec4(c.r, c.g, c.b, c.a), glm::vec4(0.0f), glm::vec4(1.0f));
}

// Normals need the inverse transpose to stay perpendicular to a surface under uneven scale: a
// model scaled by (2, 1, 1) gives a normal matrix with 0.5, 1, 1 on its diagonal. Its length is
// not kept at 1.
MeshInstance MeshInstance::of(const glm::mat4& model, const Color& color) {
    MeshInstance i;
    i.model = model;
    const glm::mat3 n = glm::inverseTranspose(glm::mat3(model));
    i.normal0 = n[0];
    i.normal1 = n[1];
    i.normal2 = n[2];
    i.color = clampedColor(color);
    return i;
}

GpuMesh::~GpuMesh() { release(); }

void GpuMesh::release() {
    // Names of 0 are skipped, so a mesh that was never uploaded makes no GL call here. Zeroing
    // them afterwards lets this run again from upload or the destructor.
    if (ebo_ != 0) glDeleteBuffers(1, &ebo_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ebo_ = 0;
    count_ = 0;
}

// Leaves the new vertex array bound, so that the caller can still attach an index buffer to it.
void GpuMesh::createVertexArray(const MeshVertex* vertices, std::size_t vertexCount) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(MeshVertex)), vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, normal)));
    for (GLuint a = kModel; a <= kColor; ++a) {
        glEnableVertexAttribArray(a);
        // A divisor of 1 moves these attributes on once per copy instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
}

void GpuMesh::upload(const MeshData& mesh) {
    release();
    createVertexArray(mesh.vertices.data(), mesh.vertices.size());
    glGenBuffers(1, &ebo_);
    // The index buffer binding is stored in the vertex array, so it has to be made before that is
    // unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    count_ = static_cast<GLsizei>(mesh.indices.size());
    mode_ = GL_TRIANGLES;
}

void GpuMesh::upload(const LineList& lines) {
    release();
    std::vector<MeshVertex> vertices;
    vertices.reserve(lines.points.size());
    for (const glm::vec3& p : lines.points) vertices.push_back({p, glm::vec3(0.0f)});
    createVertexArray(vertices.data(), vertices.size());
    glBindVertexArray(0);
    // No index buffer here: points are drawn in their order, two to a segment.
    count_ = static_cast<GLsizei>(vertices.size());
    mode_ = GL_LINES;
}

void GpuMesh::drawInstances(GLuint instances, std::size_t offset, GLsizei count) const {
    if (vao_ == 0 || count_ == 0 || count <= 0) return;
    glBindVertexArray(vao_);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this bind must
    // come before the pointers below.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    constexpr GLsizei stride = sizeof(MeshInstance);
    // A mat4 attribute fills four locations, one column each: column 2 is at location 4, 32 bytes
    // into the matrix.
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              byteOffset(offset + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kNormalMatrix, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offset + offsetof(MeshInstance, normal0)));
    glVertexAttribPointer(kNormalMatrix + 1, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offset + offsetof(MeshInstance, normal1)));
    glVertexAttribPointer(kNormalMatrix + 2, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offset + offsetof(MeshInstance, normal2)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offset + offsetof(MeshInstance, color)));
    if (mode_ == GL_LINES) glDrawArraysInstanced(GL_LINES, 0, count_, count);
    else glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
}

}  // namespace mr
