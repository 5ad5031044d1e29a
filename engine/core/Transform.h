#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with world-space views.
// Axes: +X right, +Y up, +Z forward. Euler angles are degrees, applied Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace mr {

class GameObject;

glm::quat quatFromEulerDegrees(const glm::vec3& euler);
// Euler degrees in [0, 360) for each axis.
glm::vec3 eulerDegreesFromQuat(const glm::quat& q);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; }
    glm::vec3 localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& e) { localRotation_ = quatFromEulerDegrees(e); }

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& e) { setRotation(quatFromEulerDegrees(e)); }
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    void Translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Rotates by Euler degrees about the object's own axes.
    void Rotate(const glm::vec3& eulerDegrees) { setLocalRotation(localRotation_ * quatFromEulerDegrees(eulerDegrees)); }

private:
    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace mr
