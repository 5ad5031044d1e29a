#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with world-space views.
// Axes: +X right, +Y up, +Z forward. Euler angles are degrees, applied Z, then X, then Y.
//
// The world views are kept, not recomputed from the ancestors on every call: a change marks the
// transform and everything below it stale, and the next read brings a stale one up to date from
// its parent. The same marks count changes, so the physics can tell what moved since it looked.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace mr {

class GameObject;
class Transform;

// Hears that a transform's world pose or scale may have changed: called each time its
// changeCount() grows.
class TransformWatcher {
public:
    virtual void transformChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

glm::quat quatFromEulerDegrees(const glm::vec3& euler);
// Euler degrees in [0, 360) for each axis.
glm::vec3 eulerDegreesFromQuat(const glm::quat& q);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        changed();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        changed();
    }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        changed();
    }
    glm::vec3 localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& e) { setLocalRotation(quatFromEulerDegrees(e)); }

    glm::vec3 position() const { return world().position; }
    void setPosition(const glm::vec3& world);
    const glm::quat& rotation() const { return world().rotation; }
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& e) { setRotation(quatFromEulerDegrees(e)); }
    const glm::vec3& lossyScale() const { return world().scale; }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const {
        if (!matrixValid_) composeMatrix();
        return world_.matrix;
    }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    void Translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Rotates by Euler degrees about the object's own axes.
    void Rotate(const glm::vec3& eulerDegrees) { setLocalRotation(localRotation_ * quatFromEulerDegrees(eulerDegrees)); }

    // Grows whenever the world pose or scale may have changed (a local value of this transform or
    // of an ancestor, or the parent itself). Equal counts: nothing moved in between.
    std::uint64_t changeCount() const { return changes_; }
    // Grows whenever this transform or an ancestor was given another parent.
    std::uint64_t lineageCount() const { return lineage_; }
    // GameObject calls this after re-parenting.
    void parentChanged();

    // One watcher at most (the 3D physics, for a transform of static colliders); null for none.
    void setWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
    TransformWatcher* watcher() const { return watcher_; }

private:
    // Position, rotation and scale come with every refresh; the matrix is composed on first need
    // after one (a follow camera and a body's write-back read only the pose).
    struct World {
        glm::mat4 matrix{1.0f};
        glm::vec3 position{0.0f};  // the matrix's last column, without composing the matrix
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        // Exactly no move, turn or scale: what lies below is placed by its local values alone, and
        // the products with this pose are skipped (they would give the same values).
        bool identity = false;
    };

    const World& world() const {
        if (stale_) refresh();
        return world_;
    }
    void refresh() const;
    void composeMatrix() const;
    bool localIsIdentity() const {
        return localPosition_ == glm::vec3(0.0f) && localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == glm::vec3(1.0f);
    }
    // The parent, if it has a pose that is not the identity (brought up to date).
    const Transform* placingParent() const {
        const Transform* p = parent();
        return p && !p->world().identity ? p : nullptr;
    }
    const glm::mat4& worldToLocal() const;
    // Marks this transform and everything below it stale. A stale transform's descendants are
    // all stale already, so the walk stops there, as it does where no child was read since.
    void changed();
    void markLineage();

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable World world_;
    mutable bool stale_ = true;
    mutable bool matrixValid_ = false;
    // Set when a child brings itself up to date from this transform: only then can a change here
    // find a child that is not stale already, so only then does it walk the children.
    mutable bool freshBelow_ = false;
    // The inverse of world_.matrix, made on first need after each refresh: a body's write-back
    // and a follow camera set a child's world position every step.
    mutable glm::mat4 inverse_{1.0f};
    mutable bool inverseValid_ = false;
    std::uint64_t changes_ = 0;
    std::uint64_t lineage_ = 0;
    TransformWatcher* watcher_ = nullptr;
};

}  // namespace mr
