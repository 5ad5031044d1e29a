#pragma once
#include <glm/gtc/quaternion.hpp>

namespace mr {

// Spherical interpolation from `from` (t = 0) to `to` (t = 1) along the shorter of the two arcs.
// q and -q are the same rotation, so when the quaternions point into opposite hemispheres the
// end is negated first; without that, a turn from 170 to -170 degrees would swing 340 degrees
// the long way round instead of 20 degrees through 180.
glm::quat shortestRotation(const glm::quat& from, const glm::quat& to, float t);

}  // namespace mr
