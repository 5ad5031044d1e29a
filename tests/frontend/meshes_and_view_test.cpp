/*
 * Checks the geometry handed to the renderer and the matrices it is viewed through, using numbers
 * alone and no graphics context. The mesh tests build each primitive and examine its extents,
 * normals and winding. The view tests send world points through projection times view and look at
 * where they land, which fixes the handedness and the clip range. Bad camera settings are covered
 * as well.
 */
#include "frontend/PrimitiveMeshes.h"
#include "frontend/ViewMath.h"

#include "engine/core/Transform.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace mr {
namespace {

// The expected bounds are exact extents, not limits: a mesh that stays short of them fails too.
struct MeshCase {
    const char* name;
    std::function<MeshData()> make;
    glm::vec3 min;
    glm::vec3 max;
};

// Each primitive has the size the engine documents, unit normals, and triangles whose winding
// faces out of the surface (the lighting of the far side depends on it).
TEST(PrimitiveMeshes, HaveTheirUnitSizesAndFaceOutwards) {
    const MeshCase cases[] = {
        {"box", [] { return makeBoxMesh(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", [] { return makeCylinderMesh(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", [] { return makeSphereMesh(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"plane", [] { return makePlaneMesh(); }, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
        {"capsule", [] { return makeCapsuleMesh(); }, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData mesh = c.make();
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Starts inside out, so the first vertex replaces both bounds.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << "axis " << axis;
        }
        int inward = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
            // The order of the corners decides which way this points. With a at the origin, b at
            // (0, 0, 1) and d at (1, 0, 0) it is (0, 1, 0), so that triangle faces up.
            const glm::vec3 faceNormal = glm::cross(b.position - a.position, d.position - a.position);
            // A triangle with no area has no facing; these arise easily where rings of vertices
            // shrink to a point, as at a sphere's poles.
            EXPECT_GT(glm::length(faceNormal), 0.0f) << "degenerate triangle " << i / 3;
            // The sum of the corner normals stands for the outward direction, as on curved
            // surfaces the three differ from each other.
            if (glm::dot(faceNormal, a.normal + b.normal + d.normal) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(PrimitiveMeshes, WireCapsuleSpansItsHeight) {
    // The height of 3 includes both round caps, so the lines run from -1.5 to 1.5 and not a radius
    // further.
    const LineList lines = makeWireCapsule(0.25f, 3.0f);
    float lo = 1e9f, hi = -1e9f;
    for (const glm::vec3& p : lines.points) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
        // Distance from the Y axis: no point, on the caps or between them, may lie outside the
        // radius.
        EXPECT_LE(glm::length(glm::vec2(p.x, p.z)), 0.25f + 1e-4f);
    }
    EXPECT_NEAR(lo, -1.5f, 1e-3f);
    EXPECT_NEAR(hi, 1.5f, 1e-3f);
}

// Divides by w, so it suits only points in front of the camera; behind it w is negative and the
// result would be mirrored.
glm::vec3 toNdc(const glm::mat4& viewProjection, glm::vec3 world) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

// The engine's axes are left-handed: a camera looks along its +Z, +X is to its right, +Y up.
TEST(ViewMath, CameraSeesAlongItsForwardWithRightOnTheRight) {
    struct Case {
        const char* name;
        glm::vec3 euler;
        glm::vec3 ahead;  // a point straight ahead of a camera at the origin
        glm::vec3 right;  // a point ahead and to its right
    };
    // A quarter turn about Y carries forward from +Z to +X and right from +X to -Z, hence (10, 0,
    // -3). A positive turn about X tips the view down.
    const Case cases[] = {
        {"unturned", {0, 0, 0}, {0, 0, 10}, {3, 0, 10}},
        {"turned 90 degrees about Y", {0, 90, 0}, {10, 0, 0}, {10, 0, -3}},
        {"looking down 90 degrees", {90, 0, 0}, {0, -10, 0}, {3, -10, 0}},
    };
    const glm::mat4 projection = cameraProjectionMatrix(60.0f, 1.0f, 0.3f, 1000.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::mat4 vp = projection * cameraViewMatrix({0, 0, 0}, quatFromEulerDegrees(c.euler));
        const glm::vec3 ahead = toNdc(vp, c.ahead);
        EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
        EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);
        EXPECT_GT(ahead.z, -1.0f);
        EXPECT_LT(ahead.z, 1.0f);
        // With a 60 degree field of view and a square picture, 3 to the right at distance 10 lands
        // at 0.3 / tan(30°), about 0.52, well clear of the limit.
        EXPECT_GT(toNdc(vp, c.right).x, 0.1f);
        // Behind the camera is clipped (w < 0).
        EXPECT_LT((vp * glm::vec4(-c.ahead, 1.0f)).w, 0.0f);
    }
}

TEST(ViewMath, BadClipPlanesAndFieldOfViewStayUsable) {
    // Zero field of view and zero aspect would each lead to a division by zero, and the far plane
    // lies nearer than the near one. The matrix must still come out finite.
    const glm::mat4 p = cameraProjectionMatrix(0.0f, 0.0f, -1.0f, -5.0f);
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) EXPECT_TRUE(std::isfinite(p[col][row]));
    }
    // A point half a unit ahead must keep a positive w, so the repaired matrix still looks
    // forward.
    const glm::vec4 clip = p * glm::vec4(0, 0, 0.5f, 1);
    EXPECT_GT(clip.w, 0.0f);
}

}  // namespace
}  // namespace mr
