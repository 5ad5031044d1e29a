#pragma once
// Small value types shared by the 3D physics components and the world.
#include <glm/vec3.hpp>

#include <cstdint>

namespace mr {

class Collider;

// How Rigidbody::AddForce applies its vector.
enum class ForceMode {
    Force,           // newtons, spread over the next physics step
    Acceleration,    // like Force, but independent of the mass
    Impulse,         // newton-seconds, changes the velocity at once
    VelocityChange,  // like Impulse, but independent of the mass
};

// What a CharacterController touched during its last Move (bits).
enum CollisionFlags : std::uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The scaled primitive a collider stands for, in its object's frame (centre offset excluded).
struct ShapeDesc {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};  // Box
    float radius = 0.5f;          // Sphere, Capsule
    float halfHeight = 0.5f;      // Capsule: half the length of its straight part
    int axis = 1;                 // Capsule: 0 x, 1 y, 2 z
    bool operator==(const ShapeDesc&) const = default;
};

// The values of a collider its shape is made from, besides the object's scale: equal inputs and
// an equal scale make an equal shape, which the physics step checks without making it.
struct ShapeInputs {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    std::int32_t d = 0;
    bool operator==(const ShapeInputs&) const = default;
};

}  // namespace mr
