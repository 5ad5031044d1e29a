#pragma once
// Triangle meshes of the unit primitives, in local space:
//   box      1 x 1 x 1, centred on the origin
//   cylinder radius 0.5, height 1 along Y, centred
//   sphere   diameter 1, centred
//   plane    1 x 1 in XZ, facing +Y
//   capsule  radius 0.5, total height 2 along Y, centred
// Triangles wind so that the cross product of (b - a) and (c - a) points out of the surface.
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace mr {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

MeshData makeBoxMesh();
MeshData makeCylinderMesh(int segments = 32);
MeshData makeSphereMesh(int segments = 32, int rings = 16);
MeshData makePlaneMesh();
MeshData makeCapsuleMesh(int segments = 32, int capRings = 8);

// Line segments (two points each) outlining shapes for the debug view.
struct LineList {
    std::vector<glm::vec3> points;
    void add(glm::vec3 a, glm::vec3 b) {
        points.push_back(a);
        points.push_back(b);
    }
};

// A unit wire box (1 x 1 x 1, centred) and a unit wire sphere (three great circles, diameter 1).
LineList makeWireBox();
LineList makeWireSphere(int segments = 32);
// A wire capsule along Y with the given radius and total height (at least twice the radius).
LineList makeWireCapsule(float radius, float height, int segments = 32);

}  // namespace mr
