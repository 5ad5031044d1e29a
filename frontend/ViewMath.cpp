/*
 * Builds a left-handed camera's matrices and tests spheres against the frustum they span.
 * Frustum's planes lie in the space its matrix maps from, so projection times view makes
 * mayContain() take world-space centres.
 */
#include "frontend/ViewMath.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace mr {

glm::mat4 cameraViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    // Moves the camera to the origin first, then undoes its rotation; the conjugate is the inverse
    // only for a unit quaternion, hence the normalise.
    return glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) * glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 cameraProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
    const float fov = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f);
    const float nearPlane = std::max(nearClip, 1e-3f);
    // Near 0 and far 0 become 0.001 and 0.001001, so the depth range cannot collapse to zero.
    const float farPlane = std::max(farClip, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix; each plane is row 3 plus or minus another row (clip-space inequalities).
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // Unit normals turn the plane value into a distance that a radius can be compared with.
        const float length = glm::length(glm::vec3(raw[i]));
        planes_[i] = length > 0 ? raw[i] / length : raw[i];
    }
}

bool Frustum::mayContain(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes_) {
        // With radius 2, a centre 1 outside a plane is kept and one 3 outside is dropped.
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

}  // namespace mr
