// Transform maths: Euler angles in and out, parenting and reparenting, world positions set under a parent.
#include "engine/core/Engine.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace mr::test {
namespace {

void expectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct EulerCase {
    glm::vec3 in;
    glm::vec3 out;
    glm::vec3 forward;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, DegreesInAndOut) {
    Engine e(EngineOptions{false});
    Transform& t = e.createObject("O").transform();
    t.setEulerAngles(GetParam().in);
    expectVec(t.eulerAngles(), GetParam().out);
    expectVec(t.forward(), GetParam().forward);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
                                           EulerCase{{0, 90, 0}, {0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{0, -90, 0}, {0, 270, 0}, {-1, 0, 0}},
                                           EulerCase{{30, 0, 0}, {30, 0, 0}, {0, -0.5f, 0.866f}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}, {0.3368f, -0.1736f, 0.9254f}},
                                           EulerCase{{0, 540, 0}, {0, 180, 0}, {0, 0, -1}}),
                         [](const auto& p) {
                             const glm::vec3 in = p.param.in;
                             return caseName("x" + namePart(in.x) + " y" + namePart(in.y) + " z" + namePart(in.z));
                         });

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    Engine e(EngineOptions{false});
    GameObject& parent = e.createObject("P");
    GameObject& child = e.createObject("C", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    expectVec(child.transform().position(), {12, 0, 0});
    expectVec(child.transform().forward(), {1, 0, 0});

    child.transform().setPosition({0, 5, 0});
    expectVec(child.transform().position(), {0, 5, 0});

    child.setParent(nullptr);
    expectVec(child.transform().position(), {0, 5, 0});
    expectVec(child.transform().eulerAngles(), {0, 90, 0});
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_TRUE(parent.children().empty());
}

// World views are kept between reads: every change above an object must reach what it reports,
// however the reads and the changes interleave, and its change count must grow with it.
TEST(TransformTest, KeptWorldViewsFollowEveryChangeAboveThem) {
    Engine e(EngineOptions{false});
    GameObject& root = e.createObject("R");
    GameObject& mid = e.createObject("M", &root);
    GameObject& leaf = e.createObject("L", &mid);
    GameObject& other = e.createObject("O");
    mid.transform().setLocalPosition({0, 0, 1});
    leaf.transform().setLocalPosition({1, 0, 0});
    expectVec(leaf.transform().position(), {1, 0, 1});

    // The leaf is fresh; its parent is read, then the root changes.
    std::uint64_t seen = leaf.transform().changeCount();
    expectVec(mid.transform().position(), {0, 0, 1});
    root.transform().setLocalPosition({0, 3, 0});
    EXPECT_NE(leaf.transform().changeCount(), seen);
    expectVec(leaf.transform().position(), {1, 3, 1});

    // Two changes without a read in between, from two levels.
    seen = leaf.transform().changeCount();
    root.transform().setLocalScale({2, 2, 2});
    mid.transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_NE(leaf.transform().changeCount(), seen);
    expectVec(leaf.transform().position(), {0, 3, 0});  // (1,0,0) turned to (0,0,-1), scaled, + (0,3,2)
    expectVec(leaf.transform().lossyScale(), {2, 2, 2});
    expectVec(leaf.transform().forward(), {1, 0, 0});

    // Nothing changed: the count stands still, however often it is read.
    seen = leaf.transform().changeCount();
    const std::uint64_t lineage = leaf.transform().lineageCount();
    leaf.transform().position();
    root.transform().rotation();
    EXPECT_EQ(leaf.transform().changeCount(), seen);

    // A new parent above: the world pose moves with it unless it is kept.
    other.transform().setLocalPosition({100, 0, 0});
    mid.setParent(&other, false);
    EXPECT_NE(leaf.transform().lineageCount(), lineage);
    expectVec(leaf.transform().position(), {100, 0, 0});  // (1,0,0) turned by the middle: (0,0,-1), + (0,0,1)
    expectVec(leaf.transform().lossyScale(), {1, 1, 1});
}

// Setting a world position under a parent goes through the parent's kept inverse: it must be the
// inverse of the parent's pose of the moment, whatever changed above since the last set.
TEST(TransformTest, WorldPositionsSetUnderAChangingParentLandWhereAsked) {
    Engine e(EngineOptions{false});
    GameObject& root = e.createObject("R");
    GameObject& parent = e.createObject("P", &root);
    GameObject& child = e.createObject("C", &parent);
    const glm::vec3 target{3, -2, 7};
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { parent.transform().setLocalPosition({5, 0, 0}); },
        [&] { parent.transform().setLocalEulerAngles({0, 90, 0}); },
        [&] { root.transform().setLocalScale({2, 1, 0.5f}); },
        [&] { root.transform().setLocalPosition({0, 4, 0}); },
        [&] { parent.setParent(nullptr, false); },
        [] {},
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        child.transform().setPosition(target);
        expectVec(child.transform().position(), target);
        expectVec(parent.transform().TransformPoint(parent.transform().InverseTransformPoint(target)), target);
    }
}

TEST(TransformTest, ReparentingRefusesCycles) {
    Engine e(EngineOptions{false});
    GameObject& a = e.createObject("A");
    GameObject& b = e.createObject("B", &a);
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

}  // namespace
}  // namespace mr::test
