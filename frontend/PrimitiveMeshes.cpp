/*
 * Builds the basic solids and wire outlines around the origin, as vertex and index lists or as
 * pairs of points. The solids end in addTriangle, which settles the winding from an outward
 * direction, so the code above it need not list corners in a particular turning sense. Round
 * solids sweep a profile about the Y axis, and the cylinder is closed with two discs. Wire shapes
 * are made of straight segments, with curves split into short pieces by addArc.
 */
#include "frontend/PrimitiveMeshes.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace mr {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// Returns the new vertex's index. Vertices are not merged, so corners at one position can carry
// different normals.
std::uint32_t addVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal) {
    mesh.vertices.push_back({position, normal});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Adds the triangle, turned round if needed so that it faces along `outward`.
void addTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    const glm::vec3& pa = mesh.vertices[a].position;
    const glm::vec3 n = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    // The cross product points to the side from which a, b, c run counter-clockwise. If that is
    // against `outward`, swapping two corners reverses the turn.
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A quad a-b-c-d (in order round its edge) as two triangles facing along `outward`.
void addQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, glm::vec3 outward) {
    // Both triangles share the diagonal a-c, which is why the corners must come in order round the
    // edge.
    addTriangle(mesh, a, b, c, outward);
    addTriangle(mesh, a, c, d, outward);
}

// A surface of revolution about Y: `profile` gives (radius, y) and the outward normal's
// (radial, y) parts for each row, from bottom to top.
struct ProfilePoint {
    float radius;
    float y;
    // Given apart from the radius because the radius alone does not tell the slope: a cylinder's
    // wall has (1, 0) at each height, while a sphere's pole has a radius near 0 and a normal along
    // Y.
    float normalRadial;
    float normalY;
};

// Appends to whatever the mesh already holds, hence `base`. `segments` must be above 0, since the
// angle is divided by it.
void addRevolution(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // One column more than there are segments: the last repeats the first one's place, so the
    // index sums need no wrap-around.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float angle = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(angle);
            const float sz = std::sin(angle);
            addVertex(mesh, {p.radius * cx, p.y, p.radius * sz},
                      glm::normalize(glm::vec3(p.normalRadial * cx, p.normalY, p.normalRadial * sz)));
        }
    }
    for (std::uint32_t row = 0; row + 1 < profile.size(); ++row) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // With 8 segments there are 9 columns; from base 0, row 1 and s = 2 give a = 11, b =
            // 12, c = 21, d = 20.
            const std::uint32_t a = base + row * columns + s;
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + columns + 1;
            const std::uint32_t d = a + columns;
            // The sum of the normals at two opposite corners points roughly out of the middle of
            // the quad, which is enough to choose the winding.
            const glm::vec3 outward = mesh.vertices[a].normal + mesh.vertices[c].normal;
            // Rows that shrink to a point give one degenerate triangle of the two; keep the other.
            const glm::vec3& pa = mesh.vertices[a].position;
            const glm::vec3 n1 = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
            const glm::vec3 n2 = glm::cross(mesh.vertices[c].position - pa, mesh.vertices[d].position - pa);
            // The squared length of the cross product is compared with a small number rather than
            // 0, because the cosine at a pole is not exactly 0 in floats. At a bottom pole a and b
            // coincide and the first triangle goes; at a top pole c and d coincide and the second
            // goes.
            if (glm::dot(n1, n1) > 1e-12f) addTriangle(mesh, a, b, c, outward);
            if (glm::dot(n2, n2) > 1e-12f) addTriangle(mesh, a, c, d, outward);
        }
    }
}

// A fan round a centre vertex. The rim gets vertices of its own with the flat normal, so the edge
// towards a side wall stays sharp in the shading.
void addDisc(MeshData& mesh, float y, float radius, glm::vec3 normal, int segments) {
    const std::uint32_t centre = addVertex(mesh, {0, y, 0}, normal);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float angle = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
        addVertex(mesh, {radius * std::cos(angle), y, radius * std::sin(angle)}, normal);
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        addTriangle(mesh, centre, first + s, first + s + 1, normal);
    }
}

}  // namespace

// A cube with sides of 1. Each face has its own four corners, because a corner of the cube needs
// three different normals: 24 vertices and 36 indices in all.
MeshData makeBoxMesh() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 normal(0.0f);
            normal[axis] = sign;
            // The two axes that span the face: for axis 1 (Y) these are 2 and 0.
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::uint32_t corner[4];
            // Read in pairs, the values walk round the square's edge, as addQuad requires.
            const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
            const float vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int i = 0; i < 4; ++i) {
                glm::vec3 p(0.0f);
                p[axis] = 0.5f * sign;
                p[u] = us[i];
                p[v] = vs[i];
                corner[i] = addVertex(mesh, p, normal);
            }
            addQuad(mesh, corner[0], corner[1], corner[2], corner[3], normal);
        }
    }
    return mesh;
}

// Radius 0.5 and height 1. With 8 segments the wall has 18 vertices and each disc 10, 38 together,
// for 16 + 8 + 8 = 32 triangles.
MeshData makeCylinderMesh(int segments) {
    MeshData mesh;
    addRevolution(mesh, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
    addDisc(mesh, 0.5f, 0.5f, {0, 1, 0}, segments);
    addDisc(mesh, -0.5f, 0.5f, {0, -1, 0}, segments);
    return mesh;
}

MeshData makeSphereMesh(int segments, int rings) {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // Runs from -90 to 90 degrees: 4 rings give rows at -90, -45, 0, 45 and 90. `rings` must
        // be above 0.
        const float polar = glm::pi<float>() * (static_cast<float>(r) / static_cast<float>(rings) - 0.5f);
        profile.push_back({0.5f * std::cos(polar), 0.5f * std::sin(polar), std::cos(polar), std::sin(polar)});
    }
    addRevolution(mesh, profile, segments);
    return mesh;
}

MeshData makePlaneMesh() {
    MeshData mesh;
    const glm::vec3 up(0, 1, 0);
    const std::uint32_t a = addVertex(mesh, {-0.5f, 0, -0.5f}, up);
    const std::uint32_t b = addVertex(mesh, {0.5f, 0, -0.5f}, up);
    const std::uint32_t c = addVertex(mesh, {0.5f, 0, 0.5f}, up);
    const std::uint32_t d = addVertex(mesh, {-0.5f, 0, 0.5f}, up);
    // In the order listed, the corners would face down: the cross product of a-b and a-c is (0,
    // -1, 0). addTriangle turns both triangles to face up.
    addQuad(mesh, a, b, c, d, up);
    return mesh;
}

MeshData makeCapsuleMesh(int segments, int capRings) {
    MeshData mesh;
    constexpr float radius = 0.5f;
    constexpr float halfBody = 0.5f;  // total height 2 = body 1 + two caps of 0.5
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= capRings; ++r) {  // bottom cap, from the pole up to the equator
        // With 2 rings the angles are -90, -45 and 0 degrees, and y goes from -1 at the pole to
        // -0.5 at the equator.
        const float polar = glm::half_pi<float>() * (static_cast<float>(r) / static_cast<float>(capRings) - 1.0f);
        profile.push_back({radius * std::cos(polar), -halfBody + radius * std::sin(polar), std::cos(polar), std::sin(polar)});
    }
    // Starting at the equator again is needed: the row at y = -0.5 and this one at 0.5 have the
    // same radius and normal, and the strip between them is the straight body.
    for (int r = 0; r <= capRings; ++r) {  // top cap, from the equator up to the pole
        const float polar = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back({radius * std::cos(polar), halfBody + radius * std::sin(polar), std::cos(polar), std::sin(polar)});
    }
    addRevolution(mesh, profile, segments);
    return mesh;
}

// For each axis, the four edges parallel to it: 12 segments, 24 points.
LineList makeWireBox() {
    LineList lines;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (float su : {-0.5f, 0.5f}) {
            for (float sv : {-0.5f, 0.5f}) {
                glm::vec3 a(0.0f);
                a[u] = su;
                a[v] = sv;
                glm::vec3 b = a;
                a[axis] = -0.5f;
                b[axis] = 0.5f;
                lines.add(a, b);
            }
        }
    }
    return lines;
}

namespace {

// A circle of `radius` about `centre` in the plane of axes u and v, from angle a0 to a1.
void addArc(LineList& lines, glm::vec3 centre, int u, int v, float radius, float a0, float a1, int segments) {
    for (int s = 0; s < segments; ++s) {
        const float t0 = a0 + (a1 - a0) * static_cast<float>(s) / static_cast<float>(segments);
        // Computed by the same formula as the next piece's t0, so neighbouring pieces meet
        // exactly. No segments means nothing is added.
        const float t1 = a0 + (a1 - a0) * static_cast<float>(s + 1) / static_cast<float>(segments);
        glm::vec3 p0 = centre;
        glm::vec3 p1 = centre;
        p0[u] += radius * std::cos(t0);
        p0[v] += radius * std::sin(t0);
        p1[u] += radius * std::cos(t1);
        p1[v] += radius * std::sin(t1);
        lines.add(p0, p1);
    }
}

}  // namespace

// Three full circles of radius 0.5, each in the plane across one axis: axis 0 gives the circle in
// the YZ plane.
LineList makeWireSphere(int segments) {
    LineList lines;
    for (int axis = 0; axis < 3; ++axis) addArc(lines, {0, 0, 0}, (axis + 1) % 3, (axis + 2) % 3, 0.5f, 0, kTwoPi, segments);
    return lines;
}

LineList makeWireCapsule(float radius, float height, int segments) {
    LineList lines;
    // `height` includes the caps, so this is the distance from the middle to a cap's centre:
    // radius 0.5 and height 2 give 0.5. A height below twice the radius is held at 0, which leaves
    // a sphere of that radius.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const glm::vec3 top(0, half, 0);
    const glm::vec3 bottom(0, -half, 0);
    // Full rings where the caps meet the body.
    addArc(lines, top, 0, 2, radius, 0, kTwoPi, segments);
    addArc(lines, bottom, 0, 2, radius, 0, kTwoPi, segments);
    const float pi = glm::pi<float>();
    // The caps' outlines in the XY and ZY planes (angle measured from +X or +Z towards +Y).
    addArc(lines, top, 0, 1, radius, 0, pi, segments / 2);
    // Between pi and 2 pi the sine is negative, so this half circle bends down. Half the segments
    // over half the angle keep the pieces as long as the rings' when the count is even.
    addArc(lines, bottom, 0, 1, radius, pi, 2 * pi, segments / 2);
    addArc(lines, top, 2, 1, radius, 0, pi, segments / 2);
    addArc(lines, bottom, 2, 1, radius, pi, 2 * pi, segments / 2);
    // Four straight lines along the body, starting and ending where the cap outlines meet the
    // rings.
    for (glm::vec3 side : {glm::vec3(radius, 0, 0), glm::vec3(-radius, 0, 0), glm::vec3(0, 0, radius), glm::vec3(0, 0, -radius)}) {
        lines.add(bottom + side, top + side);
    }
    return lines;
}

}  // namespace mr
