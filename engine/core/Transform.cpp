#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>
#include <cmath>

namespace mr {

glm::quat quatFromEulerDegrees(const glm::vec3& euler) {
    const glm::vec3 r = glm::radians(euler);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Quaternion products apply right to left: Z first, then X, then Y. eulerDegreesFromQuat()
    // depends on this order.
    return glm::normalize(qy * qx * qz);
}

namespace {
float wrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0) w += 360.0f;
    // Rounding can turn 0 into a tiny negative angle, which the line above lifts to almost 360.
    // Snapping it gives a steady 0; -90 still becomes 270.
    if (w >= 359.9995f) w = 0.0f;
    return w;
}
}  // namespace

glm::vec3 eulerDegreesFromQuat(const glm::quat& qIn) {
    // Inverse of R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm matrices are column-major: m[col][row].
    const float r12 = m[2][1];  // row 1, col 2 = -sin(x)
    const float sx = -r12;
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With X near 90 degrees up or down, Y and Z turn about the same axis and only their
        // combination can be recovered. Y takes all of it and Z is set to 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

namespace {

glm::mat4 composeLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    // translate * rotate * scale written out: in the chain of products each entry is one term
    // times one, plus terms with a zero factor, so every entry equals what the chain gives.
    const glm::mat3 r = glm::mat3_cast(rotation);
    return glm::mat4(glm::vec4(r[0] * scale.x, 0.0f), glm::vec4(r[1] * scale.y, 0.0f), glm::vec4(r[2] * scale.z, 0.0f),
                     glm::vec4(position, 1.0f));
}

glm::mat4 composeUnder(const glm::mat4& parent, const glm::mat4& local) {
    // parent * local for matrices whose last row is (0, 0, 0, 1), summed in the order of the full
    // product: the terms left out are the zeros that last row would add.
    glm::mat4 world;
    for (int j = 0; j < 3; ++j) world[j] = parent[0] * local[j][0] + parent[1] * local[j][1] + parent[2] * local[j][2];
    world[3] = parent[0] * local[3][0] + parent[1] * local[3][1] + parent[2] * local[3][2] + parent[3];
    return world;
}

}  // namespace

void Transform::refresh() const {
    if (const Transform* p = parent()) {
        const World& up = p->world();
        p->freshBelow_ = true;
        if (up.identity) {
            world_.position = localPosition_;
            world_.rotation = glm::normalize(localRotation_);
            world_.scale = localScale_;
        } else {
            // The last column of composeUnder(parent matrix, local matrix), whose own last column
            // is (localPosition_, 1).
            const glm::mat4& m = p->localToWorldMatrix();
            world_.position = glm::vec3(m[0] * localPosition_.x + m[1] * localPosition_.y + m[2] * localPosition_.z + m[3]);
            world_.rotation = glm::normalize(up.rotation * localRotation_);
            world_.scale = up.scale * localScale_;
        }
        world_.identity = up.identity && localIsIdentity();
    } else {
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
        world_.identity = localIsIdentity();
    }
    matrixValid_ = false;
    inverseValid_ = false;
    stale_ = false;
}

void Transform::composeMatrix() const {
    world();  // brings the pose, and the parent's, up to date first
    const glm::mat4 local = composeLocal(localPosition_, localRotation_, localScale_);
    const Transform* p = parent();
    world_.matrix = p && !p->world().identity ? composeUnder(p->localToWorldMatrix(), local) : local;
    matrixValid_ = true;
}

void Transform::changed() {
    if (stale_) return;
    stale_ = true;
    matrixValid_ = false;
    ++changes_;
    if (watcher_) watcher_->transformChanged(*this);
    if (!freshBelow_) return;
    freshBelow_ = false;
    for (GameObject* child : owner_.children()) child->transform().changed();
}

void Transform::markLineage() {
    // Unlike changed(), this walks the whole subtree: a stale transform still has to count its new
    // lineage.
    ++lineage_;
    for (GameObject* child : owner_.children()) child->transform().markLineage();
}

void Transform::parentChanged() {
    changed();
    markLineage();
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = placingParent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = placingParent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    changed();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

const glm::mat4& Transform::worldToLocal() const {
    // This read must come before the inverseValid_ test, because it may refresh the matrix and
    // thereby clear the flag.
    const glm::mat4& m = localToWorldMatrix();
    if (!inverseValid_) {
        inverse_ = glm::inverse(m);
        inverseValid_ = true;
    }
    return inverse_;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

}  // namespace mr
