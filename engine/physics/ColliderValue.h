#pragma once
// A value of a collider that its shape or placement is made from (its centre, trigger flag,
// size, radius...). It reads as the plain value, and every assignment tells the collider, so the
// physics step looks at a static collider again only after one of these values or its transform
// changed, instead of comparing every static collider's values on every step. A vector is
// written whole: its members read, but cannot be assigned one by one.
#include <glm/vec3.hpp>

namespace mr {

class Collider;

// Tells the collider's world that a value changed (Collider.cpp).
void colliderValueChanged(Collider& owner);

template <class T>
class ColliderValue {
public:
    ColliderValue(Collider& owner, const T& initial) : owner_(owner), value_(initial) {}
    ColliderValue(const ColliderValue&) = delete;
    ColliderValue& operator=(const ColliderValue& other) { return *this = other.get(); }
    ColliderValue& operator=(const T& v) {
        value_ = v;
        colliderValueChanged(owner_);
        return *this;
    }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    friend bool operator==(const ColliderValue& a, const T& b) { return a.value_ == b; }

private:
    Collider& owner_;
    T value_;
};

template <>
class ColliderValue<glm::vec3> {
public:
    ColliderValue(Collider& owner, const glm::vec3& initial) : owner_(owner), value_(initial) {}
    ColliderValue(const ColliderValue&) = delete;
    ColliderValue& operator=(const ColliderValue& other) { return *this = other.get(); }
    ColliderValue& operator=(const glm::vec3& v) {
        value_ = v;
        colliderValueChanged(owner_);
        return *this;
    }

    const glm::vec3& get() const { return value_; }
    operator const glm::vec3&() const { return value_; }
    friend bool operator==(const ColliderValue& a, const glm::vec3& b) { return a.value_ == b; }

private:
    Collider& owner_;
    glm::vec3 value_;

public:
    const float& x = value_.x;
    const float& y = value_.y;
    const float& z = value_.z;
};

}  // namespace mr
