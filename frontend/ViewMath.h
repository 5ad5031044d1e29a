#pragma once
// Camera matrices for the engine's axes (+X right, +Y up, +Z forward: left-handed), with the
// vertical field of view in degrees as cameras give it.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace mr {

// World to camera space; the camera looks along its +Z with +Y up. Scale is ignored.
glm::mat4 cameraViewMatrix(const glm::vec3& position, const glm::quat& rotation);
// Camera space to clip space. Out-of-range values (a zero field of view, a far plane before the
// near one) are brought into range rather than producing a degenerate matrix.
glm::mat4 cameraProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);

// The six planes of a view-projection's frustum, for throwing away what lies wholly outside.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only if the sphere lies entirely outside one of the planes.
    bool mayContain(const glm::vec3& centre, float radius) const;

private:
    glm::vec4 planes_[6];
};

}  // namespace mr
